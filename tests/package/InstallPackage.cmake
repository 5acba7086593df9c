# Builds the libraries, installs the project into PREFIX, and checks that the
# prefix holds only what a user should see.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DCONFIG=... -DLIBDIR=lib -DCMAKEDIR=lib/cmake/Velmor
#         -DSHARED=ON|OFF [-DQMLDIR=lib/qt6/qml] [-DDESIGNER=velmor-designer]
#         [-DPYTHON=velmor-python] [-DGENERATOR=... -DMAKE_PROGRAM=... -DCXX=...] -P InstallPackage.cmake
# With QMLDIR the QML module is built and installed too, and with DESIGNER
# the Designer plugin of that target, with PYTHON the Python module of that
# target. With GENERATOR,
# BUILD_DIR is first configured from SOURCE_DIR as a build of the libraries
# alone (no tests, demo, tools, benchmarks or Designer plugin), shared or
# static as SHARED says; a build folder that is kept builds again in a moment.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "Failed (${result}): ${command}")
  endif()
endfunction()

if(GENERATOR)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${CONFIG}
    -DBUILD_SHARED_LIBS=${SHARED} -DVELMOR_BUILD_TESTS=OFF -DVELMOR_BUILD_DEMO=OFF -DVELMOR_BUILD_TOOLS=OFF
    -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_DESIGNER=OFF)
endif()

# A build of the libraries alone, or a static build, builds all it has: a
# static QML module has object files besides its libraries that none of them
# depends on.
if(GENERATOR OR NOT SHARED)
  set(targets all)
else()
  set(targets velmor-widget ${DESIGNER})
  if(QMLDIR)
    list(APPEND targets velmor-quick-plugin)
  endif()
  if(PYTHON)
    list(APPEND targets ${PYTHON})
  endif()
endif()
# At most eight jobs: the tests around this one share the machine.
run(${CMAKE_COMMAND} --build ${BUILD_DIR} --config ${CONFIG} --parallel 8 --target ${targets})
file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --config ${CONFIG})

# A user's include path gets one folder of ours, with the widget's header
# and the version header.
file(GLOB_RECURSE headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
list(SORT headers)
if(NOT headers STREQUAL "velmor/VelmorVersion.h;velmor/VelmorWidget.h")
  message(FATAL_ERROR "The installed headers are [${headers}], not just velmor/VelmorVersion.h and velmor/VelmorWidget.h")
endif()

# The package must stand on its own: no installed file may point back into
# the tree it was built from. A path names the tree where the tree's path
# ends at a slash or at the end of the path, so that a tree in /velmor is not
# found in the package's own .../velmor-quick_resources_1/... .
file(GLOB_RECURSE package_files ${PREFIX}/*.cmake ${PREFIX}/*.pc)
foreach(file IN LISTS package_files)
  file(READ ${file} text)
  foreach(tree IN ITEMS ${SOURCE_DIR} ${BUILD_DIR})
    string(REGEX REPLACE "([][.*+?^$()|\\{}])" "\\\\\\1" pattern "${tree}")
    if(text MATCHES "${pattern}([/\"' ;)\n]|$)")
      message(FATAL_ERROR "${file} names ${tree}")
    endif()
  endforeach()
endforeach()
foreach(file IN ITEMS ${CMAKEDIR}/VelmorConfig.cmake ${CMAKEDIR}/VelmorConfigVersion.cmake ${LIBDIR}/pkgconfig/velmor.pc)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "No ${file} in ${PREFIX}")
  endif()
endforeach()

# The QML module's folder holds what the QML engine and QML's tools read for
# import Velmor, and its plugin: shared, the engine loads it; static, a
# program links it, with the backing library.
if(QMLDIR)
  set(module_files ${QMLDIR}/Velmor/qmldir ${QMLDIR}/Velmor/velmor-quick.qmltypes)
  if(SHARED)
    list(APPEND module_files ${QMLDIR}/Velmor/libvelmor-quick-plugin.so)
  else()
    list(APPEND module_files ${QMLDIR}/Velmor/libvelmor-quick-plugin.a ${LIBDIR}/libvelmorquick.a)
  endif()
  foreach(file IN LISTS module_files)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "No ${file} in ${PREFIX}")
    endif()
  endforeach()
  file(STRINGS ${PREFIX}/${QMLDIR}/Velmor/qmldir depends REGEX "^depends QtQuick")
  if(NOT depends)
    message(FATAL_ERROR "${QMLDIR}/Velmor/qmldir does not say that the module depends on QtQuick")
  endif()
endif()
