# Compiles and links the dashboard example with nothing but the flags
# velmor.pc gives, then runs it off-screen.
#   cmake -DPKG_CONFIG=... -DCXX=... -DPREFIX=... -DLIBDIR=lib -DSOURCE=... -DBINARY_DIR=... -P BuildWithPkgConfig.cmake
cmake_minimum_required(VERSION 3.25)

set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
unset(ENV{LD_LIBRARY_PATH})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs velmor
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know velmor in ${PREFIX}/${LIBDIR}/pkgconfig")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")

file(REMOVE_RECURSE ${BINARY_DIR})
file(MAKE_DIRECTORY ${BINARY_DIR})
set(program ${BINARY_DIR}/velmor-dashboard)
# pkg-config gives no run path; the test names the prefix's for the program.
execute_process(COMMAND ${CXX} ${SOURCE} -o ${program} ${flags} -Wl,-rpath,${PREFIX}/${LIBDIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The example does not build with: ${flags}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${program} --screenshot ${BINARY_DIR}/dashboard.png
  OUTPUT_VARIABLE report RESULT_VARIABLE result)
string(REGEX MATCHALL "\ngauge " gauges "\n${report}")
list(LENGTH gauges count)
if(NOT result EQUAL 0 OR NOT count EQUAL 3)
  message(FATAL_ERROR "The example built from velmor.pc failed (${result}):\n${report}")
endif()
