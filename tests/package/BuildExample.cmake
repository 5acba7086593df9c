# Configures an example with the installed prefix as its only hint, builds
# its program, and runs it off-screen to save its screenshot and report.
# RUN_ENVIRONMENT adds NAME=VALUE settings to the run; LOADER names the file,
# relative to the prefix, that loads our libraries when it is not the program
# (a QML module's plugin).
#   cmake -DEXAMPLE_DIR=... -DPROGRAM=velmor-dashboard -DBINARY_DIR=... -DPREFIX=... -DGENERATOR=...
#         -DMAKE_PROGRAM=... -DCXX=... -DBUILD_TYPE=... -DSHARED=ON|OFF -DSHOT=... -DREPORT=... -P BuildExample.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "Failed (${result}): ${command}")
  endif()
endfunction()

# Nothing from the caller's environment may help the example find us.
unset(ENV{CMAKE_PREFIX_PATH})
unset(ENV{Velmor_DIR})
unset(ENV{LD_LIBRARY_PATH})
unset(ENV{QML_IMPORT_PATH})
unset(ENV{QML2_IMPORT_PATH})

file(REMOVE_RECURSE ${BINARY_DIR} ${SHOT} ${REPORT})
run(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
  -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)

file(STRINGS ${BINARY_DIR}/CMakeCache.txt found REGEX "^Velmor_DIR:")
string(REGEX REPLACE "^[^=]*=" "" found "${found}")
file(REAL_PATH "${found}" found)
file(REAL_PATH "${PREFIX}" real_prefix)
cmake_path(IS_PREFIX real_prefix "${found}" in_prefix)
if(NOT in_prefix)
  message(FATAL_ERROR "The example found Velmor in ${found}, not in ${PREFIX}")
endif()

run(${CMAKE_COMMAND} --build ${BINARY_DIR})
set(program ${BINARY_DIR}/${PROGRAM})

# Shared, the program must find our libraries in the prefix by itself;
# static, it holds them and loads none.
set(loader ${program})
if(LOADER)
  set(loader ${PREFIX}/${LOADER})
endif()
execute_process(COMMAND ldd ${loader} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT SHARED AND libraries MATCHES "(velmor|classlib)[^ ]*")
  message(FATAL_ERROR "The example, built static, loads ${CMAKE_MATCH_0}")
endif()
if(SHARED)
  string(REPLACE "\n" ";" libraries "${libraries}")
  set(ours 0)
  foreach(line IN LISTS libraries)
    if(line MATCHES "not found")
      message(FATAL_ERROR "The example does not find a library: ${line}")
    endif()
    if(line MATCHES "(velmor|classlib)[^ ]* => ([^ ]+)")
      math(EXPR ours "${ours} + 1")
      file(REAL_PATH "${CMAKE_MATCH_2}" library)
      cmake_path(IS_PREFIX real_prefix "${library}" in_prefix)
      if(NOT in_prefix)
        message(FATAL_ERROR "The example loads ${library}, not a library from ${PREFIX}")
      endif()
    endif()
  endforeach()
  if(ours EQUAL 0)
    message(FATAL_ERROR "The example loads none of our shared libraries:\n${libraries}")
  endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${RUN_ENVIRONMENT} ${program} --screenshot ${SHOT}
  OUTPUT_FILE ${REPORT} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${SHOT})
  message(FATAL_ERROR "The example failed (${result}) to save ${SHOT}")
endif()
file(READ ${REPORT} text)
message(STATUS "The example reports:\n${text}")
