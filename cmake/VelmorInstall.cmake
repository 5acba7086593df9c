# What `cmake --install` puts in a prefix for a Qt program to use the gauge:
#
#   include/velmor/VelmorWidget.h      the widget's header, the only one a user needs
#   include/velmor/VelmorVersion.h     the version macros, generated from the project's version
#   lib/                               the widget's library and those it is built on
#   lib/cmake/Velmor/                  find_package(Velmor CONFIG) -> Velmor::Velmor
#   lib/pkgconfig/velmor.pc            pkg-config --cflags --libs velmor
#   lib/qt6/qml/Velmor/                the QML module (import Velmor): qmldir and qmltypes
#                                      for QML's tools (qmllint -I <prefix>/lib/qt6/qml),
#                                      and its plugin: shared, loaded with
#                                      QML_IMPORT_PATH=<prefix>/lib/qt6/qml; static, linked
#                                      into the program as Velmor::QuickPlugin
#
# The class library and the gauge carry no installed include directory: their
# headers are not part of what a user compiles against.
include(CMakePackageConfigHelpers)

# The Qt release the package asks a user for, as the top level asks it.
set(VELMOR_QT_MINIMUM 6.4)
set(VELMOR_INSTALL_QMLDIR "${CMAKE_INSTALL_LIBDIR}/qt6/qml" CACHE STRING
  "Where the QML module's folder goes, relative to the prefix")

set(VELMOR_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Velmor" CACHE STRING
  "Where the CMake package files go, relative to the prefix")

# Our libraries in link order, the widget first: a static link needs every
# one of them, in this order.
set(velmor_libraries
  velmor-widget velmor-host velmor
  classlib-forms classlib-controls classlib-qt classlib-graphics classlib-components classlib-runtime)

# The gauge's target keeps its name in the build; in the package it is
# Velmor::gauge, so that it cannot be confused with Velmor::Velmor.
set_target_properties(velmor PROPERTIES EXPORT_NAME gauge)
foreach(library IN LISTS velmor_libraries)
  # Shared libraries find one another beside themselves wherever the prefix is.
  set_target_properties(${library} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
endforeach()

install(TARGETS ${velmor_libraries} classlib
  EXPORT VelmorTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Velmor_Runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Velmor_Runtime NAMELINK_COMPONENT Velmor_Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Velmor_Development)
install(FILES ${PROJECT_SOURCE_DIR}/widget/include/velmor/VelmorWidget.h ${VELMOR_VERSION_HEADER}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmor COMPONENT Velmor_Development)

install(EXPORT VelmorTargets
  NAMESPACE Velmor::
  DESTINATION ${VELMOR_INSTALL_CMAKEDIR}
  COMPONENT Velmor_Development)
# Whether the package holds the QML module, which the package file then
# points a program to, and whether it holds it as a static plugin, which the
# program links.
set(VELMOR_HAS_QML FALSE)
set(VELMOR_STATIC_QML FALSE)
if(TARGET velmor-quick)
  set(VELMOR_HAS_QML TRUE)
  if(NOT BUILD_SHARED_LIBS)
    set(VELMOR_STATIC_QML TRUE)
  endif()
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VelmorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VelmorConfig.cmake
  INSTALL_DESTINATION ${VELMOR_INSTALL_CMAKEDIR}
  PATH_VARS VELMOR_INSTALL_QMLDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmorConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelmorConfig.cmake ${PROJECT_BINARY_DIR}/VelmorConfigVersion.cmake
  DESTINATION ${VELMOR_INSTALL_CMAKEDIR} COMPONENT Velmor_Development)

# velmor.pc finds its prefix from where it lies, so the prefix can move.
# A shared widget library brings the others along itself; a static one needs
# them all on the link line.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VELMOR_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(VELMOR_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(VELMOR_PC_PREFIX "\${pcfiledir}/${up}")
  set(VELMOR_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VELMOR_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(VELMOR_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
if(BUILD_SHARED_LIBS)
  set(pc_libraries velmor-widget)
else()
  set(pc_libraries ${velmor_libraries})
endif()
set(VELMOR_PC_LIBS "-L\${libdir}")
foreach(library IN LISTS pc_libraries)
  string(APPEND VELMOR_PC_LIBS " -l$<TARGET_FILE_BASE_NAME:${library}>")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmor.pc.in ${PROJECT_BINARY_DIR}/velmor.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/velmor.pc INPUT ${PROJECT_BINARY_DIR}/velmor.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/velmor.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Velmor_Development)

# The QML module: its plugin, qmldir and type description in the prefix's QML
# import folder, as Qt lays out its own, and its backing library beside ours.
if(VELMOR_HAS_QML)
  set(velmor_qml_module "${VELMOR_INSTALL_QMLDIR}/Velmor")
  if(BUILD_SHARED_LIBS)
    # The plugin finds the backing library from the module's folder.
    file(RELATIVE_PATH plugin_to_libraries "/prefix/${velmor_qml_module}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(velmor-quick PROPERTIES
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
    set_target_properties(velmor-quick-plugin PROPERTIES INSTALL_RPATH "$ORIGIN/${plugin_to_libraries}")
    install(TARGETS velmor-quick
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Velmor_Runtime NAMELINK_SKIP)
    install(TARGETS velmor-quick-plugin
      LIBRARY DESTINATION ${velmor_qml_module} COMPONENT Velmor_Runtime)
  else()
    # A static plugin is linked into the program, as Velmor::QuickPlugin,
    # which brings the backing library Velmor::Quick and the object files
    # Qt's build gives the module (the plugin's initializer, the qmldir in
    # the resources); CMake puts each object library's files in a folder of
    # their own under objects-<config>.
    set_target_properties(velmor-quick PROPERTIES EXPORT_NAME Quick)
    set_target_properties(velmor-quick-plugin PROPERTIES EXPORT_NAME QuickPlugin)
    install(TARGETS velmor-quick ${VELMOR_QUICK_OUTPUT_TARGETS}
      EXPORT VelmorTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Velmor_Development
      OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Velmor_Development)
    install(TARGETS velmor-quick-plugin
      EXPORT VelmorTargets
      ARCHIVE DESTINATION ${velmor_qml_module} COMPONENT Velmor_Development)
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/qml/Velmor/qmldir ${PROJECT_BINARY_DIR}/qml/Velmor/velmor-quick.qmltypes
    DESTINATION ${velmor_qml_module} COMPONENT Velmor_Runtime)
endif()

# The Python package velmor, where it is built.
if(TARGET velmor-python)
  include(${PROJECT_SOURCE_DIR}/python/PythonInstall.cmake)
endif()
