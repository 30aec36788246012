# The MEX host: GNU Octave's mkoctfile (default) or MATLAB through FindMatlab.
# mex_plugin(NAME SOURCES ... [LIBS ...]) builds build/mex/NAME.<mexext> and puts its
# help page beside it;
# test_mex(NAME SOURCES ... [LIBS ...]) builds a test-only MEX into build/testmex/.

set(MEX_OUTPUT_DIR ${PROJECT_BINARY_DIR}/mex)
set(TEST_MEX_OUTPUT_DIR ${PROJECT_BINARY_DIR}/testmex)

if(MRMEX_MEX_HOST STREQUAL "octave")
  find_program(MKOCTFILE mkoctfile REQUIRED)
  find_program(OCTAVE_CLI octave-cli REQUIRED)
  execute_process(COMMAND ${MKOCTFILE} -p OCTINCLUDEDIR OUTPUT_VARIABLE OCTAVE_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${MKOCTFILE} -p OCTLIBDIR OUTPUT_VARIABLE OCTAVE_LIB_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_library(OCTAVE_OCTINTERP_LIBRARY octinterp HINTS ${OCTAVE_LIB_DIR} REQUIRED)
  find_library(OCTAVE_OCTAVE_LIBRARY octave HINTS ${OCTAVE_LIB_DIR} REQUIRED)

  add_library(mex_host INTERFACE)
  target_include_directories(mex_host INTERFACE ${OCTAVE_INCLUDE_DIR} ${OCTAVE_INCLUDE_DIR}/..)
  # MRMEX_OCTAVE_HOST: outputs are made as Octave's own arrays (mexutil/Output.h).
  target_compile_definitions(mex_host INTERFACE MX_HAS_INTERLEAVED_COMPLEX=1 MRMEX_OCTAVE_HOST=1)
  target_link_libraries(mex_host INTERFACE ${OCTAVE_OCTINTERP_LIBRARY} ${OCTAVE_OCTAVE_LIBRARY})
  add_library(mex_interleaved_marker OBJECT ${CMAKE_CURRENT_LIST_DIR}/interleaved_complex_marker.c)

  function(_mex_module NAME OUTDIR)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${NAME} MODULE ${ARG_SOURCES} $<TARGET_OBJECTS:mex_interleaved_marker>)
    target_link_libraries(${NAME} PRIVATE mex_host mexutil ${ARG_LIBS})
    set_target_properties(${NAME} PROPERTIES PREFIX "" SUFFIX ".mex"
      LIBRARY_OUTPUT_DIRECTORY ${OUTDIR})
  endfunction()
elseif(MRMEX_MEX_HOST STREQUAL "matlab")
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  add_library(mex_host INTERFACE)
  target_include_directories(mex_host INTERFACE ${Matlab_INCLUDE_DIRS})
  target_compile_definitions(mex_host INTERFACE MX_HAS_INTERLEAVED_COMPLEX=1)

  function(_mex_module NAME OUTDIR)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    matlab_add_mex(NAME ${NAME} MODULE SRC ${ARG_SOURCES} LINK_TO mexutil ${ARG_LIBS} R2018a)
    set_target_properties(${NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${OUTDIR})
  endfunction()
else()
  message(FATAL_ERROR "MRMEX_MEX_HOST must be octave or matlab")
endif()

# A plug-in's help page, NAME.m beside its sources, goes beside NAME.mex: the
# host runs the MEX file and shows the page's comments for `help NAME`.
function(mex_plugin NAME)
  _mex_module(${NAME} ${MEX_OUTPUT_DIR} ${ARGN})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}.m)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${NAME}.m ${MEX_OUTPUT_DIR}/${NAME}.m COPYONLY)
  endif()
endfunction()

function(test_mex NAME)
  _mex_module(${NAME} ${TEST_MEX_OUTPUT_DIR} ${ARGN})
endfunction()

# cpp_test(NAME SOURCES ... [LIBS ...]): a GoogleTest executable, its cases discovered by CTest.
function(cpp_test NAME)
  if(NOT MRMEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE GTest::gtest_main ${ARG_LIBS})
  gtest_discover_tests(${NAME} PROPERTIES LABELS cpp DISCOVERY_TIMEOUT 60)
endfunction()
