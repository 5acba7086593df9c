# Checks a QML file with qmllint against the installed QML module alone, as a
# user's tools see it: its qmldir, its type description and, through
# `depends QtQuick`, Qt Quick's types. Any warning fails, and qmllint's exit
# code is not zero on one either.
#
# With COMPONENT the file must also name every property the type description
# TYPES gives the component (a binding `name:` or `name.part:`, or a read
# `gauge.name`), so that it grows with the item; qmllint then finds a
# property the module does not describe, or one of another type.
#   cmake -DQMLLINT=... -DIMPORT_DIR=<prefix>/lib/qt6/qml -DQML_FILE=...
#         [-DCOMPONENT=VelmorGauge -DTYPES=<the module's .qmltypes>] -P LintQml.cmake
cmake_minimum_required(VERSION 3.25)

function(check_every_property)
  # The component's part of the type description, to the next component.
  file(READ ${TYPES} types)
  string(FIND "${types}" "name: \"${COMPONENT}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TYPES} describes no ${COMPONENT}")
  endif()
  string(SUBSTRING "${types}" ${at} -1 types)
  string(REGEX REPLACE "\n[ \t]*Component {.*" "" types "${types}")
  string(REGEX MATCHALL "Property {[^}]*name: \"[A-Za-z0-9_]+\"" properties "${types}")
  list(TRANSFORM properties REPLACE ".*name: \"([A-Za-z0-9_]+)\"" "\\1")
  # Qt 6.4's qmllint knows no type for a QLocale property (Qt's own
  # Control.locale included), nor for a QEasingCurve (PropertyAnimation's
  # easing included), so a file cannot use one cleanly; nor for a QPointF
  # or a QImage property of a module's own type.
  list(REMOVE_ITEM properties locale easingCurve needlePivot needleImage)
  list(LENGTH properties count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${TYPES} gives ${COMPONENT} no property")
  endif()

  # The comments do not count.
  file(READ ${QML_FILE} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  set(missing "")
  foreach(property IN LISTS properties)
    if(NOT text MATCHES "(^|[^A-Za-z0-9_.])${property}[ \t]*(:|\\.[A-Za-z])" AND
       NOT text MATCHES "\\.${property}([^A-Za-z0-9_]|$)")
      list(APPEND missing ${property})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "${QML_FILE} does not use ${COMPONENT}'s ${missing}")
  endif()
  message(STATUS "${QML_FILE} uses ${COMPONENT}'s ${count} properties")
endfunction()

if(COMPONENT)
  check_every_property()
endif()

# Nothing from the caller's environment may stand in for the installed module.
unset(ENV{QML_IMPORT_PATH})
unset(ENV{QML2_IMPORT_PATH})
execute_process(COMMAND ${QMLLINT} -I ${IMPORT_DIR} ${QML_FILE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "Warning|Error")
  message(FATAL_ERROR "qmllint (${result}) on ${QML_FILE}:\n${output}")
endif()
