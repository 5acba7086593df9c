# The Python package velmor in the prefix's Python site folder:
#
#   lib/python3.<minor>/site-packages/velmor/   __init__.py, VelmorWidget.py and
#                                               _velmor.cpython-3<minor>-<platform>.so
#
# The module finds our shared libraries by its run paths: in the prefix's
# lib folder, or in the package's _libs folder of a wheel (python/make-wheel);
# the package finds the QML module in the same two places.
set(VELMOR_INSTALL_PYTHONDIR "${CMAKE_INSTALL_LIBDIR}/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/site-packages"
  CACHE STRING "Where the Python package velmor goes, relative to the prefix")

set(python_package "${VELMOR_INSTALL_PYTHONDIR}/velmor")
file(RELATIVE_PATH package_to_libraries "/prefix/${python_package}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(velmor-python PROPERTIES INSTALL_RPATH "$ORIGIN/${package_to_libraries};$ORIGIN/_libs")
install(TARGETS velmor-python LIBRARY DESTINATION ${python_package} COMPONENT Velmor_Python)

file(RELATIVE_PATH VELMOR_PYTHON_QML_DIR "/prefix/${python_package}" "/prefix/${VELMOR_INSTALL_QMLDIR}")
configure_file(${PROJECT_SOURCE_DIR}/python/velmor/__init__.py.in ${PROJECT_BINARY_DIR}/python/installed/__init__.py @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/python/installed/__init__.py ${PROJECT_SOURCE_DIR}/python/velmor/VelmorWidget.py
  DESTINATION ${python_package} COMPONENT Velmor_Python)
