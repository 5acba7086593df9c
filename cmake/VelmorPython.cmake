# Finds what the Python module velmor is built with: the system's Python 3
# (VELMOR_PYTHON, /usr/bin/python3 by default, since another python3 first
# on the PATH may lack PyQt6), its headers, PyQt6 with its .sip files, SIP's
# and PyQt-builder's build tools. Sets VELMOR_PYTHON_FOUND, and
# VELMOR_PYTHON_MISSING to what is not there; VELMOR_PYTHON_TESTS_MISSING to
# what the Python tests need beyond it (pytest, PyQt6's QML module and uic).
set(VELMOR_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python interpreter the module velmor is built for")

set(VELMOR_PYTHON_FOUND FALSE)
set(VELMOR_PYTHON_MISSING "")
set(VELMOR_PYTHON_TESTS_MISSING "")
if(NOT EXISTS "${VELMOR_PYTHON}")
  set(VELMOR_PYTHON_MISSING "${VELMOR_PYTHON}")
  return()
endif()
# Each line of the probe names what is missing, or where the .sip files and
# Python.h are.
execute_process(COMMAND "${VELMOR_PYTHON}" -c [=[
import importlib.util, os, sysconfig
for kind, names in (("missing", ("PyQt6.QtWidgets", "PyQt6.sip", "sipbuild", "pyqtbuild")),
                    ("tests-missing", ("pytest", "PyQt6.QtQml", "PyQt6.QtQuick", "PyQt6.uic"))):
    for name in names:
        try:
            found = importlib.util.find_spec(name) is not None
        except ImportError:
            found = False
        if not found:
            print(kind, name)
try:
    import PyQt6
    bindings = os.path.join(PyQt6.__path__[0], "bindings")
    print(("bindings " if os.path.isfile(os.path.join(bindings, "QtWidgets", "QtWidgetsmod.sip")) else "missing PyQt6 .sip files ") + bindings)
except ImportError:
    pass
print(("headers " if os.path.isfile(os.path.join(sysconfig.get_paths()["include"], "Python.h")) else "missing Python.h in ") + sysconfig.get_paths()["include"])
]=]
  OUTPUT_VARIABLE probe RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  set(VELMOR_PYTHON_MISSING "a working ${VELMOR_PYTHON}")
  return()
endif()
string(REPLACE "\n" ";" probe "${probe}")
foreach(line IN LISTS probe)
  if(line MATCHES "^missing (.*)")
    list(APPEND VELMOR_PYTHON_MISSING "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^tests-missing (.*)")
    list(APPEND VELMOR_PYTHON_TESTS_MISSING "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^bindings (.*)")
    set(VELMOR_PYQT6_SIP_DIR "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(VELMOR_PYTHON_MISSING STREQUAL "")
  set(Python3_EXECUTABLE "${VELMOR_PYTHON}")
  find_package(Python3 3.9 QUIET COMPONENTS Interpreter Development.Module)
  if(Python3_FOUND)
    set(VELMOR_PYTHON_FOUND TRUE)
  else()
    set(VELMOR_PYTHON_MISSING "the development files of ${VELMOR_PYTHON}")
  endif()
endif()
