# Runs PROGRAM and succeeds only if LeakSanitizer failed it with a report of
# the planted 4000-byte leak whose allocation stack names FUNCTION: a clean
# exit would mean a leak of ours was suppressed or not detected.
#   cmake -DPROGRAM=... -DFUNCTION=... -P ExpectLeakReport.cmake

execute_process(COMMAND "${PROGRAM}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)

set(failures "")
if(status EQUAL 0)
  string(APPEND failures "  the program exited with status 0\n")
endif()
if(NOT errors MATCHES "ERROR: LeakSanitizer: detected memory leaks")
  string(APPEND failures "  no LeakSanitizer report\n")
endif()
# The planted block's own report: its size, then frames down to FUNCTION.
string(REGEX MATCH
  "Direct leak of 4000 byte\\(s\\) in 1 object\\(s\\) allocated from:\n( +#[0-9]+ [^\n]*\n)* +#[0-9]+ [^\n]* in ${FUNCTION}\\("
  planted "${errors}")
if(NOT planted)
  string(APPEND failures "  no report of the 4000-byte block allocated in ${FUNCTION}\n")
endif()

if(failures)
  message(FATAL_ERROR "The planted leak was not reported as expected (status ${status}):\n${failures}"
    "LSAN_OPTIONS=$ENV{LSAN_OPTIONS}\n--- standard output\n${output}--- standard error\n${errors}")
endif()
message(STATUS "Planted leak reported (status ${status}):\n${planted}")
