# Runs Doxygen on the reference's configuration and fails on any warning
# (an undocumented public name, a broken reference or command, a missing
# picture), printing them; then checks that the front page shows the gallery.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} WORKING_DIRECTORY ${OUTPUT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${result}):\n${output}${errors}")
endif()
file(READ ${OUTPUT}/doxygen-warnings.log warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "Doxygen warnings:\n${warnings}")
endif()
file(READ ${OUTPUT}/html/index.html front)
if(NOT front MATCHES "<img [^>]*src=\"gallery.png\"" OR NOT EXISTS ${OUTPUT}/html/gallery.png)
  message(FATAL_ERROR "The front page ${OUTPUT}/html/index.html does not show gallery.png")
endif()
message(STATUS "No Doxygen warnings; the front page shows the gallery")
