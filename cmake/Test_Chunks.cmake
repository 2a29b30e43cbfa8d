# Registers a GoogleTest program's cases with ctest a few at a time: each process starts the
# program, loads Qt and its libraries (a few tenths of a second of CPU, several times that under
# the sanitizers), so one process per case spent more CPU on starting than most cases spend on
# testing. The cases are listed when ctest runs, as GoogleTest's own discovery does; the cases of
# one suite run together, at most DROVAN_TEST_CHUNK of them in one process, in their listed order.
# Each process reports its cases in build/gtest-results/, where tools/test.sh counts them.
#   drovan_test_chunks(TARGET [SUFFIX .s] [ENVIRONMENT e] [PROCESSORS n] [TIMEOUT seconds-per-case]
#                      [COST c])  COST: where ctest starts it until it has timed a run, highest first
set(DROVAN_TEST_CHUNK 6 CACHE STRING "Test cases of one suite run in one process")
function(drovan_test_chunks TARGET)
  cmake_parse_arguments(C "" "SUFFIX;ENVIRONMENT;PROCESSORS;TIMEOUT;COST" "" ${ARGN})
  if(NOT C_TIMEOUT)
    set(C_TIMEOUT 120)
  endif()
  if(NOT C_PROCESSORS)
    set(C_PROCESSORS 1)
  endif()
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}${C_SUFFIX}_chunks.cmake)
  file(GENERATE OUTPUT ${_include} CONTENT
"set(_program \"$<TARGET_FILE:${TARGET}>\")
set(_suffix \"${C_SUFFIX}\")
set(_environment \"${C_ENVIRONMENT}\")
set(_processors ${C_PROCESSORS})
set(_timeout ${C_TIMEOUT})
set(_fixed_cost \"${C_COST}\")
set(_chunk ${DROVAN_TEST_CHUNK})
set(_results \"${CMAKE_BINARY_DIR}/gtest-results\")
include(\"${PROJECT_SOURCE_DIR}/cmake/Test_Chunks_Add.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
