# Locates Octave's MEX headers through mkoctfile and defines
# add_octave_mex(<target> SOURCES ... [LINK ...]), which builds <target>.mex
# into MORVIK_OCTAVE_DIR exporting mexFunction only. The modules find the
# project's shared libraries beside themselves ($ORIGIN), so the folder can
# be copied or installed anywhere.

find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)
execute_process(COMMAND ${MKOCTFILE} -p OCTINCLUDEDIR
                OUTPUT_VARIABLE OCTAVE_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
execute_process(COMMAND ${MKOCTFILE} -p OCTLIBDIR
                OUTPUT_VARIABLE OCTAVE_LIB_DIR OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT EXISTS "${OCTAVE_INCLUDE_DIR}/mex.h")
  message(FATAL_ERROR "mex.h not found in '${OCTAVE_INCLUDE_DIR}': install liboctave-dev")
endif()

# Octave's headers, for code that reaches the host's external-function interface.
add_library(octave_mex INTERFACE)
target_include_directories(octave_mex SYSTEM INTERFACE ${OCTAVE_INCLUDE_DIR} ${OCTAVE_INCLUDE_DIR}/..)
target_link_directories(octave_mex INTERFACE ${OCTAVE_LIB_DIR})
target_link_libraries(octave_mex INTERFACE octinterp octave)

set(MORVIK_MEX_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/mex_exports.map)

function(add_octave_mex target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE octave_mex ${ARG_LINK})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".mex"
    LIBRARY_OUTPUT_DIRECTORY ${MORVIK_OCTAVE_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    LINK_DEPENDS ${MORVIK_MEX_EXPORTS})
  target_link_options(${target} PRIVATE "-Wl,--version-script=${MORVIK_MEX_EXPORTS}")
endfunction()

# add_octave_test(<name> <file>): runs the %!test blocks of <file> in
# octave-cli with the build's Octave folder and the test fixtures on the path.
# Fails when any block fails or when the file holds no test.
function(add_octave_test name file)
  add_test(NAME ${name}
    COMMAND ${OCTAVE_CLI} --norc --no-history --quiet --no-window-system --eval
      "addpath('${MORVIK_OCTAVE_DIR}'); addpath('${CMAKE_SOURCE_DIR}/tests/octave/fixtures'); addpath('${CMAKE_SOURCE_DIR}/tests/octave/reference'); [n, m] = test('${file}', 'quiet', stdout); printf('%d of %d passed\\n', n, m); exit(double(n < m || m == 0));")
endfunction()
