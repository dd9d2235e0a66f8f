# Installing kor into a prefix (cmake --install) and packaging it as a Debian package
# (cpack, see scripts/package): the programs in bin/, System/ in share/kor/, the desktop entry,
# AppStream metadata, icons drawn from the program's SVG and the manual pages in their
# freedesktop and Debian places.
include(GNUInstallDirs)

# What names the project on the web. There is no site yet: replace these when there is one.
set(KOR_APPSTREAM_ID "org.example.kor" CACHE STRING "AppStream component id (reverse DNS of the project's domain)")
set(KOR_WEB_URL "https://kor.example.org/" CACHE STRING "The project's web site, with trailing /")
set(KOR_SCREENSHOT_URL "${KOR_WEB_URL}screenshot.png" CACHE STRING
    "Where resources/linux/screenshot.png is published")
set(KOR_PACKAGE_MAINTAINER "kor 3 developers <kor@example.org>" CACHE STRING "Maintainer of the Debian package")
set(KOR_RELEASE_DATE "2026-12-13")
set(KOR_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")

find_program(KOR_RSVG_CONVERT rsvg-convert REQUIRED) # package librsvg2-bin
find_program(KOR_GZIP gzip REQUIRED)

set(KOR_LINUX_DIR ${PROJECT_SOURCE_DIR}/resources/linux)
set(KOR_INSTALL_FILES_DIR ${CMAKE_BINARY_DIR}/install-files)
set(KOR_INSTALL_FILES)

# The program icon, scalable and in the usual sizes, all from the SVG the window shows.
set(KOR_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icons/logo/kor.svg)
foreach(size 16 22 24 32 48 64 128 256)
    set(dir ${KOR_INSTALL_FILES_DIR}/icons/${size}x${size})
    add_custom_command(OUTPUT ${dir}/kor.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${KOR_RSVG_CONVERT} --width=${size} --height=${size} --output=${dir}/kor.png ${KOR_ICON_SVG}
        DEPENDS ${KOR_ICON_SVG}
        COMMENT "Drawing the ${size}x${size} program icon"
        VERBATIM)
    list(APPEND KOR_INSTALL_FILES ${dir}/kor.png)
    install(FILES ${dir}/kor.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${KOR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the package's change log, compressed without time stamps.
configure_file(${KOR_LINUX_DIR}/debian/changelog.in ${KOR_INSTALL_FILES_DIR}/changelog @ONLY)
foreach(source ${KOR_LINUX_DIR}/man/kor.1 ${KOR_LINUX_DIR}/man/korctl.1 ${KOR_INSTALL_FILES_DIR}/changelog)
    get_filename_component(name ${source} NAME)
    set(plain ${KOR_INSTALL_FILES_DIR}/gz/${name})
    add_custom_command(OUTPUT ${plain}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
        COMMAND ${KOR_GZIP} -9nf ${plain}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND KOR_INSTALL_FILES ${plain}.gz)
endforeach()
add_custom_target(kor_install_files ALL DEPENDS ${KOR_INSTALL_FILES})

configure_file(${KOR_LINUX_DIR}/kor.metainfo.xml.in ${KOR_INSTALL_FILES_DIR}/${KOR_APPSTREAM_ID}.metainfo.xml @ONLY)

install(TARGETS kor korctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KOR_PORTABLE_DIR}/System DESTINATION ${CMAKE_INSTALL_DATADIR}/kor)
install(FILES ${KOR_LINUX_DIR}/kor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KOR_INSTALL_FILES_DIR}/${KOR_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KOR_INSTALL_FILES_DIR}/gz/kor.1.gz ${KOR_INSTALL_FILES_DIR}/gz/korctl.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KOR_LINUX_DIR}/debian/copyright ${KOR_INSTALL_FILES_DIR}/gz/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: dependencies from dpkg-shlibdeps, plus what Qt loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The SVG plugin draws the window and tray icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# German Qt dialogs, the Wayland platform, opening documents, file types, the fallback icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, qt6-wayland, xdg-utils, shared-mime-info, breeze-icon-theme")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "organizer and launcher for documents, programs and folders")
# The extended description; CPack puts the summary line before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kor keeps lists of entries in one tree: documents and programs, programs
linked to a file type, folders shown with their current content, internet
links, groups and notes, and starts them with a double click. Every entry
carries a formatted note, the tree filters as you type, favourites sit in a
toolbar, and lists are shared with other users with read or write rights.
kor lives in the notification area and answers a global hot key. Its user
interface is German.
.
korctl shows, checks and edits kor's list files from the command line.")
include(CPack)
