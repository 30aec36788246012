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
	octave-cli --norc --no-history --no-window-system --path $(BUILD)/mex --path $(BUILD)/testmex \
	  --eval "addpath('bench'); run_bench()"

# The end-to-end road from a synthetic raw label file to images. --no-history:
# Octave 7.3 prints a stray error line at exit when it saves the history.
demo: setup all
	octave-cli --norc --no-history --no-window-system --path $(BUILD)/mex \
	  --eval "addpath('examples'); mr_demo()"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
