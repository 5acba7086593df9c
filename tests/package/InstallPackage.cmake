# Builds the libraries, installs the project into PREFIX, and checks that the
# prefix holds only what a user should see.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DCONFIG=... -DLIBDIR=lib -DCMAKEDIR=lib/cmake/Velmor
#         [-DQMLDIR=lib/qt6/qml] -P InstallPackage.cmake
# With QMLDIR the QML module is built and installed too.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "Failed (${result}): ${command}")
  endif()
endfunction()

set(targets velmor-widget)
if(QMLDIR)
  list(APPEND targets velmor-quick-plugin)
endif()
run(${CMAKE_COMMAND} --build ${BUILD_DIR} --config ${CONFIG} --target ${targets})
file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --config ${CONFIG})

# A user's include path gets one folder of ours, with the widget's header.
file(GLOB_RECURSE headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
if(NOT headers STREQUAL "velmor/VelmorWidget.h")
  message(FATAL_ERROR "The installed headers are [${headers}], not just velmor/VelmorWidget.h")
endif()

# The package must stand on its own: no installed file may point back into
# the tree it was built from.
file(GLOB_RECURSE package_files ${PREFIX}/*.cmake ${PREFIX}/*.pc)
foreach(file IN LISTS package_files)
  file(READ ${file} text)
  foreach(tree IN ITEMS ${SOURCE_DIR} ${BUILD_DIR})
    string(FIND "${text}" "${tree}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names ${tree}")
    endif()
  endforeach()
endforeach()
foreach(file IN ITEMS ${CMAKEDIR}/VelmorConfig.cmake ${CMAKEDIR}/VelmorConfigVersion.cmake ${LIBDIR}/pkgconfig/velmor.pc)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "No ${file} in ${PREFIX}")
  endif()
endforeach()

# The QML module's folder holds what the QML engine loads for import Velmor.
if(QMLDIR)
  foreach(file IN ITEMS qmldir velmor-quick.qmltypes libvelmor-quick-plugin.so)
    if(NOT EXISTS ${PREFIX}/${QMLDIR}/Velmor/${file})
      message(FATAL_ERROR "No ${QMLDIR}/Velmor/${file} in ${PREFIX}")
    endif()
  endforeach()
endif()
