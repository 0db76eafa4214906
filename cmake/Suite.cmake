# Precompiled headers: the Qt, standard and test headers most of our files
# include are parsed once instead of once for each file (they are about half
# of a file's compile time). There are three lists, by what a target links:
# CORE (Qt Core only), WIDGETS (Qt Widgets and the editing control) and TESTS
# (the test programs). The first target of each list precompiles it, and the
# others take that one: their compile flags are the same (a precompiled
# header that does not fit is an error under -Winvalid-pch), and one file of
# a few hundred megabytes serves them all.
option(SUITE_PRECOMPILED_HEADERS "Parse the common headers once" ON)
set(SUITE_PCH_CORE <algorithm> <array> <cerrno> <cmath> <cstring> <functional> <memory> <optional> <vector>
                   <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
                   <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant>)
set(SUITE_PCH_WIDGETS ${SUITE_PCH_CORE}
                      <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QKeyEvent> <QLabel>
                      <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QMouseEvent> <QPainter> <QPushButton> <QScreen>
                      <QStyle> <QToolBar> <QVBoxLayout> <QWidget> <Qsci/qsciscintilla.h>)
set(SUITE_PCH_TESTS ${SUITE_PCH_WIDGETS} <gtest/gtest.h> <QElapsedTimer> <QProcess> <QSignalSpy> <QTest>)

# suite_precompiled_headers(<target> <CORE|WIDGETS|TESTS>)
function(suite_precompiled_headers target list)
  if(NOT SUITE_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(_maker GLOBAL PROPERTY SUITE_PCH_MAKER_${list})
  if(_maker)
    target_precompile_headers(${target} REUSE_FROM ${_maker})
  else()
    target_precompile_headers(${target} PRIVATE ${SUITE_PCH_${list}})
    set_property(GLOBAL PROPERTY SUITE_PCH_MAKER_${list} ${target})
  endif()
endfunction()

# suite_strict_strings(<target>): no silent conversion between QString and
# 8-bit text or from QString to QUrl; text says its encoding where it is made.
function(suite_strict_strings target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                QT_NO_URL_CAST_FROM_STRING)
endfunction()

# Where each library's headers are offered to the libraries that link it.
set(SUITE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# suite_offer_headers(<target> <sources...>)
# Links each header among the sources (paths relative to the current folder)
# into <build>/include/<target>/, under its path from the top of the sources,
# so that "core/TextFiles.h" names it there; the target offers that folder
# and no other. A library that does not link <target> (directly or through
# the libraries it links) finds none of its headers: an include that runs up
# or across fails to compile.
function(suite_offer_headers target)
  set(_root ${SUITE_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${_root})
  foreach(file ${ARGN})
    if(file MATCHES "\\.h$")
      get_filename_component(_source ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH _name ${CMAKE_SOURCE_DIR} ${_source})
      get_filename_component(_folder ${_root}/${_name} DIRECTORY)
      file(MAKE_DIRECTORY ${_folder})
      file(CREATE_LINK ${_source} ${_root}/${_name} SYMBOLIC)
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${_root})
endfunction()

# suite_library(<name> [HEADERS <list>] SOURCES <files...> DEPS <libs...>)
# A static library of ours from the files listed (relative to the current
# folder), its common headers precompiled from the list named (WIDGETS unless
# given). It offers its own headers and links what it may use (DEPS); the
# headers of a library of ours reach it only through DEPS. <name>_headers
# offers the same headers, with those of its DEPS, and links nothing of ours:
# for the libraries a program loads later, which take our code from the
# program.
function(suite_library name)
  cmake_parse_arguments(ARG "" "HEADERS" "DEPS;SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS WIDGETS)
  endif()
  suite_precompiled_headers(${name} ${ARG_HEADERS})
  suite_offer_headers(${name} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${SUITE_INCLUDE_ROOT}/${name})
  suite_strict_strings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})

  add_library(${name}_headers INTERFACE)
  target_include_directories(${name}_headers INTERFACE ${SUITE_INCLUDE_ROOT}/${name})
  foreach(dep ${ARG_DEPS})
    target_link_libraries(${name}_headers INTERFACE $<IF:$<TARGET_EXISTS:${dep}_headers>,${dep}_headers,${dep}>)
  endforeach()
endfunction()

# suite_module(<name> SOURCES <files...> HEADERS_OF <libs...> DEPS <libs...>)
# A library that a program loads with a later feature (<name>.so beside the
# programs), built from the files listed. It links no library of ours: what
# it uses of ours (the headers of HEADERS_OF) it takes from the program that
# loads it (the programs export their symbols), so that no class is built
# into both and every meta-object is defined once.
function(suite_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;HEADERS_OF" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR})
  suite_offer_headers(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SUITE_INCLUDE_ROOT}/${name})
  suite_strict_strings(${name})
  foreach(lib ${ARG_HEADERS_OF})
    target_link_libraries(${name} PRIVATE ${lib}_headers)
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# suite_tests(<library> <files...>): the test program of a library (in the
# current folder below tests/), every test registered with CTest on its own.
function(suite_tests lib)
  set(target tests_${lib})
  add_executable(${target} ${ARGN})
  suite_precompiled_headers(${target} TESTS)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR})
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
  suite_strict_strings(${target})
endfunction()

# suite_listed_sources(<variable>): every source file of every target defined
# so far, by its full path.
function(suite_listed_sources variable)
  set(_listed)
  set(_folders ${CMAKE_SOURCE_DIR})
  while(_folders)
    list(POP_FRONT _folders _folder)
    get_property(_below DIRECTORY ${_folder} PROPERTY SUBDIRECTORIES)
    list(APPEND _folders ${_below})
    get_property(_targets DIRECTORY ${_folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${_targets})
      get_target_property(_sources ${target} SOURCES)
      get_target_property(_dir ${target} SOURCE_DIR)
      if(NOT _sources)
        continue()
      endif()
      foreach(source ${_sources})
        get_filename_component(_full ${source} ABSOLUTE BASE_DIR ${_dir})
        list(APPEND _listed ${_full})
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES _listed)
  list(SORT _listed)
  set(${variable} ${_listed} PARENT_SCOPE)
endfunction()
