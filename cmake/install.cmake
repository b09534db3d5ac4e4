# The installed system and its Debian package.
#
# `cmake --install` puts the six programs and the delivered Data files into
# one program folder, ${TOKKI_INSTALL_DIR} under the prefix, with a marker
# that tells the programs never to write there: each user's control.ini,
# NinteiData and Data/Reibun.txt are then kept in ~/.local/share/tokki
# (base/workfolder.h). Beside it: the launcher tokki-noteentry on the PATH,
# the menu entry and the icon. scripts/package.sh makes the Debian package
# from the same rules with CPack.

set(TOKKI_INSTALL_DIR "lib/tokki" CACHE STRING "The program folder, under the install prefix")
set(TOKKI_PACKAGE_MAINTAINER "tokki maintainers <tokki@localhost>" CACHE STRING
    "Maintainer named in the Debian package")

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

    set(packaging "${CMAKE_SOURCE_DIR}/packaging")
    install(TARGETS ${programs} RUNTIME DESTINATION "${TOKKI_INSTALL_DIR}")
    install(FILES ${data_files} DESTINATION "${TOKKI_INSTALL_DIR}/Data")
    install(FILES "${packaging}/installed.txt" DESTINATION "${TOKKI_INSTALL_DIR}")
    install(PROGRAMS "${packaging}/tokki-noteentry" DESTINATION bin)
    install(FILES "${packaging}/tokki-noteentry.desktop" DESTINATION share/applications)
    install(FILES "${packaging}/tokki-noteentry.svg"
        DESTINATION share/icons/hicolor/scalable/apps)
    install(FILES "${packaging}/tokki-noteentry.png"
        DESTINATION share/icons/hicolor/256x256/apps)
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-ipamj-mincho, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
