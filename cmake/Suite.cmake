# suite_strict_strings(<target>): no silent conversion between QString and
# 8-bit text or from QString to QUrl; text says its encoding where it is made.
function(suite_strict_strings target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                QT_NO_URL_CAST_FROM_STRING)
endfunction()

# suite_library(<name> DEPS <libs...> [FOLDERS <sub folders...>] [EXCLUDE <sub folders...>]
#               [FILES <files...>] [EXCLUDE_FILES <files...>])
# One static library per top-level folder, built from every source file in it;
# a folder split into parts names each part's sub folders ("." for the files
# of the folder itself) or the sub folders it leaves to the other parts, and
# single files of the folder itself that one part takes and the others leave.
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS;EXCLUDE;FILES;EXCLUDE_FILES" ${ARGN})
  set(_sources)
  foreach(file ${ARG_FILES})
    list(APPEND _sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(ARG_FOLDERS OR ARG_FILES)
    foreach(folder ${ARG_FOLDERS})
      if(folder STREQUAL ".")
        file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
      else()
        file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
      endif()
      list(APPEND _sources ${_found})
    endforeach()
  else()
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER _sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  foreach(file ${ARG_EXCLUDE_FILES})
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  # Plug-in libraries below "samples" are built on their own, never into the library.
  list(FILTER _sources EXCLUDE REGEX "/samples/")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  suite_strict_strings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# suite_module(<name> FOLDERS <sub folders...> DEPS <libs...>)
# A library that a program loads with a later feature (<name>.so beside the
# programs), built from the named sub folders alone. It links no library of
# ours: what it uses of ours it takes from the program that loads it (the
# programs export their symbols), so that no class is built into both and
# every meta-object is defined once.
function(suite_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS" ${ARGN})
  set(_sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
    list(APPEND _sources ${_found})
  endforeach()
  add_library(${name} MODULE ${_sources})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  suite_strict_strings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# suite_tests(<library> <folder>): one test program per library folder below tests/,
# every test registered with CTest on its own.
function(suite_tests lib dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT _sources)
    return()
  endif()
  set(target tests_${lib})
  add_executable(${target} ${_sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  suite_strict_strings(${target})
  target_link_libraries(${target} PRIVATE testsupport ${lib})
  add_dependencies(${target} suite_data dalvex-webengine dalvex-ftp tarvik-sound)
  # Tests that start a web engine weigh two processors each, so that on a
  # small machine a few of them run at once, not dozens that starve each other.
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${SUITE_OUTPUT_DIR}
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "-${SUITE_WEB_TEST_SUITES}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
               TIMEOUT 300)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${SUITE_OUTPUT_DIR}
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "${SUITE_WEB_TEST_SUITES}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
               TIMEOUT 300 PROCESSORS 2)
endfunction()

# The test suites whose tests start a web engine, by name: a suite that shows
# web pages carries "DesignView", "Browser" or "Web" in its name.
set(SUITE_WEB_TEST_SUITES "*DesignView*.*:*Browser*.*:*Web*.*")

# suite_class_library(<target> <output folder> <sources...>): a plug-in library
# of classes for the class registry (platform/classes/DalvexPlugin.h), named
# <target>.so. It links Qt only, as a plug-in of another party would.
function(suite_class_library target outdir)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${outdir} AUTOMOC ON
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/classes ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  suite_strict_strings(${target})
endfunction()
