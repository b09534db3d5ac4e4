# The installed system and its Debian package.
#
# `cmake --install` puts the six programs into one program folder,
# ${TOKKI_INSTALL_DIR} under the prefix, with a marker that tells the
# programs never to write there: each user's control.ini, NinteiData and
# Data/Reibun.txt are then kept in ~/.local/share/tokki (base/workfolder.h).
# The delivered Data files, the same on every architecture, go to
# ${TOKKI_DATA_INSTALL_DIR}, where the installed programs look for them.
# packaging/ adds the launcher tokki-noteentry on the PATH, the menu entry,
# the icons, the software centre's description, the manual pages, the
# copyright file and the changelog. scripts/package.sh makes the Debian
# package from the same rules with CPack and checks it with lintian.

set(TOKKI_INSTALL_DIR "lib/tokki" CACHE STRING "The program folder, under the install prefix")
set(TOKKI_DATA_INSTALL_DIR "share/tokki" CACHE STRING
    "The delivered Data files of an installation, under the install prefix")
# From the program folder to the Data files, as the programs find them.
file(RELATIVE_PATH TOKKI_DATA_FROM_PROGRAM_FOLDER "/prefix/${TOKKI_INSTALL_DIR}"
     "/prefix/${TOKKI_DATA_INSTALL_DIR}")

# Who answers for the package: its Maintainer field and the signature of its
# changelog, "Name <address>". A deployment setting: whoever builds the
# package for a site names themselves. Unset, it is the git identity of the
# one who configures (git config user.name and user.email), as a Debian
# maintainer signs what they build; with no identity either, it stays empty
# and scripts/package.sh refuses to pack rather than name a made-up address.
if(NOT TOKKI_PACKAGE_MAINTAINER OR TOKKI_PACKAGE_MAINTAINER STREQUAL "tokki maintainers <tokki@localhost>")
    unset(TOKKI_PACKAGE_MAINTAINER CACHE)
    set(maintainer "")
    find_program(TOKKI_GIT git)
    if(TOKKI_GIT)
        execute_process(COMMAND "${TOKKI_GIT}" config user.name
            WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE name
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND "${TOKKI_GIT}" config user.email
            WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE email
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(name AND email)
            set(maintainer "${name} <${email}>")
        endif()
    endif()
    set(TOKKI_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING
        "Maintainer of the Debian package, \"Name <address>\" (default: git config user.name and user.email)")
endif()

# Call once every program exists: installs the executables of the app folder
# and `data_files` (the delivered Data files, in the form the app folder has
# them).
function(tokki_add_install_rules data_files)
    tokki_targets_below("${CMAKE_SOURCE_DIR}" targets)
    set(programs)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
        if(type STREQUAL "EXECUTABLE" AND folder STREQUAL TOKKI_APP_DIR)
            list(APPEND programs ${target})
        endif()
    endforeach()

    install(TARGETS ${programs} RUNTIME DESTINATION "${TOKKI_INSTALL_DIR}")
    # A stripped install (the package) also drops the compilers' version
    # notes, as Debian's own packaging does: they take room and say nothing
    # at run time.
    foreach(target IN LISTS programs)
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TOKKI_INSTALL_DIR}/$<TARGET_FILE_NAME:${target}>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    endforeach()
    install(FILES ${data_files} DESTINATION "${TOKKI_DATA_INSTALL_DIR}")
    install(FILES "${CMAKE_SOURCE_DIR}/packaging/installed.txt" DESTINATION "${TOKKI_INSTALL_DIR}")
endfunction()

# `cmake --install` and cpack install what is built; they do not build
# everything first (with the tests on, that would be every test program).
# scripts/package.sh builds the app folder before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tokki)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "entry and printing of the special notes of the care-need certification survey")
set(CPACK_PACKAGE_DESCRIPTION
    "tokki helps long-term-care certification surveyors (認定調査員) type the special\n\
notes (特記事項) of each survey item by item, with stock example sentences,\n\
and print them on the standard form, forms 0404 and 0408 and the city forms\n\
of 星見市 and 月影市. Start it from the menu (特記事項入力) or with\n\
tokki-noteentry. Each user's data are kept in ~/.local/share/tokki.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOKKI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link give most of Depends; the fonts the
# forms and the entry window are drawn in (IPAmj Mincho for the kanji the IPA
# fonts lack) and Qt's platform plugins are loaded at run time, so
# they are named here. Qt's own dialogs read Japanese from its translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own buttons (はい/いいえ in every question) are Japanese only with
# its translations: without them a question offers Yes and No beside a
# message that names 「いいえ」, so they are a dependency, not a
# recommendation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-ipamj-mincho, qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)
