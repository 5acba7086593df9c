# Runs a Python example off-screen on the installed package to save its
# screenshot and report, with nothing from the caller's environment but
# PYTHONPATH, the prefix's Python site folder, to find the package.
#   cmake -DPYTHON=/usr/bin/python3 -DSCRIPT=... -DPYTHONPATH=... -DSHOT=... -DREPORT=... -P RunPythonExample.cmake
cmake_minimum_required(VERSION 3.25)
unset(ENV{LD_LIBRARY_PATH})
unset(ENV{QML_IMPORT_PATH})
unset(ENV{QML2_IMPORT_PATH})
file(REMOVE ${SHOT} ${REPORT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PYTHONPATH} PYTHONDONTWRITEBYTECODE=1 PYTHONNOUSERSITE=1
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ${PYTHON} ${SCRIPT} --screenshot ${SHOT}
  OUTPUT_FILE ${REPORT} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${SHOT})
  message(FATAL_ERROR "The example failed (${result}) to save ${SHOT}")
endif()
file(READ ${REPORT} text)
message(STATUS "The example reports:\n${text}")
