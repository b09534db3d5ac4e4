# Build helpers of the top CMakeLists.txt: precompiled headers shared by the
# libraries and the tests, and the target of the app folder.

# The headers that most of our sources include. Precompiling them once spares
# every source of a library or test parsing Qt and GoogleTest anew.
set(TOKKI_PCH_CORE
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString> <QStringList>
    <algorithm> <functional> <memory> <optional> <vector>)
set(TOKKI_PCH_WIDGETS ${TOKKI_PCH_CORE}
    <QApplication> <QFont> <QFontMetrics> <QImage> <QPainter> <QWidget>
    <QDialog> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QTextEdit>)
set(TOKKI_PCH_TESTS ${TOKKI_PCH_WIDGETS} <gtest/gtest.h>)

# Every target made in `dir` and below.
function(tokki_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        tokki_targets_below("${sub}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True in `out` when `target` links `wanted`, directly or through our own
# libraries.
function(tokki_links target wanted out)
    set(result FALSE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
        foreach(link IN LISTS links)
            if(link STREQUAL wanted)
                set(result TRUE)
                break()
            endif()
            if(TARGET ${link} AND NOT link MATCHES "::")
                get_target_property(imported ${link} IMPORTED)
                if(NOT imported)
                    tokki_links(${link} ${wanted} below)
                    if(below)
                        set(result TRUE)
                        break()
                    endif()
                endif()
            endif()
        endforeach()
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Called once at the end of the top CMakeLists.txt, when every target is
# known: tokki_base, tokki_platform and the tests' main precompile their
# headers, and every other library and test of ours reuses the header of the
# library it is built on (same Qt modules, same compile definitions), so that
# a new library or test needs no line of its own for it.
function(tokki_share_precompiled_headers)
    if(NOT TOKKI_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(tokki_base PRIVATE ${TOKKI_PCH_CORE})
    target_precompile_headers(tokki_platform PRIVATE ${TOKKI_PCH_WIDGETS})
    if(TARGET tokki_testmain)
        target_precompile_headers(tokki_testmain PRIVATE ${TOKKI_PCH_TESTS})
    endif()
    tokki_targets_below("${CMAKE_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        if(target MATCHES "^tokki_(base|platform|testmain)$")
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        get_target_property(own ${target} PRECOMPILE_HEADERS)
        get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR own OR reused)
            continue()
        endif()
        tokki_links(${target} tokki_testmain tests)
        tokki_links(${target} tokki_platform widgets)
        if(tests)
            target_precompile_headers(${target} REUSE_FROM tokki_testmain)
        elseif(widgets AND type STREQUAL "STATIC_LIBRARY")
            # The programs' mains are a few lines each: not worth it.
            target_precompile_headers(${target} REUSE_FROM tokki_platform)
        endif()
    endforeach()
endfunction()

# A target `name` that builds every program of the app folder (the
# executables whose output goes to TOKKI_APP_DIR) and the targets named after
# it: what run.sh needs, without the tests and benchmarks.
function(tokki_add_app_target name)
    tokki_targets_below("${CMAKE_SOURCE_DIR}" targets)
    set(programs)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
        if(type STREQUAL "EXECUTABLE" AND folder STREQUAL TOKKI_APP_DIR)
            list(APPEND programs ${target})
        endif()
    endforeach()
    add_custom_target(${name})
    add_dependencies(${name} ${programs} ${ARGN})
endfunction()
