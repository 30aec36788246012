# Thin wrapper over CMake and CTest.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: all setup configure test test-asan bench demo clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

setup:
	scripts/setup

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

test: setup all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test against plug-ins and cores built with the address and
# undefined-behaviour sanitizers, Octave running with their runtimes preloaded.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRMEX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: setup all
	octave-cli --norc --no-window-system --path $(BUILD)/mex --path $(BUILD)/testmex \
	  --eval "pkg load image; addpath('bench'); run_bench()"

# The end-to-end road from a synthetic raw label file to images (examples/demo.m
# shadows Octave's own demo function, hence the warning switch).
demo: setup all
	octave-cli --norc --no-window-system --path $(BUILD)/mex \
	  --eval "pkg load image; warning('off', 'Octave:shadowed-function'); addpath('examples'); demo()"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
