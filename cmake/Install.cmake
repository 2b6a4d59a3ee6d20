# Installation (cmake --install build --prefix P) and the Debian package
# (cpack --config build/CPackConfig.cmake). The layout under the prefix:
#   bin/quenda3, bin/pelmora
#   lib/korvane/liblorvex*.so.1           the dictionary libraries
#   lib/korvane/quenda3-window            the window program that bin/quenda3 starts
#   lib/korvane/korvane-grab-watch        the watcher a typing program starts
#   share/applications/korvane.desktop    the menu entry
#   share/icons/hicolor/scalable/apps/korvane.svg
#   share/man/man1/quenda3.1.gz, pelmora.1.gz
#   share/help/C/korvane-shape-code/      the shape-code pad's help page
#   share/doc/korvane/                    licences, notices, changelog
#   etc/xdg/autostart/korvane.desktop     the session's autostart entry, off
#                                         (/etc itself for the prefix /usr)
# quenda3's window program finds the libraries through its run path
# ($ORIGIN), so the installed tree can be moved as a whole. Pelmora reads no
# installed data itself (its start page and phrase hints are built into it);
# the help viewer it starts reads the help page.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(KORVANE_LIBRARY_TARGETS lorvexen lorvex004a lorvex001 lorvex002a lorvex002b lorvex003a
    lorvex003b lorvex004b lorvex0056)

# The libraries' interface is their rows of dictionary/LibraryExports.def:
# the exported names and their call shapes. Their SONAME carries that
# interface's version; raise it when a row changes its name or its shape.
set(KORVANE_LIBRARY_SOVERSION 1)
foreach(lib ${KORVANE_LIBRARY_TARGETS})
  if(TARGET ${lib})
    set_target_properties(${lib} PROPERTIES SOVERSION ${KORVANE_LIBRARY_SOVERSION})
    install(TARGETS ${lib} LIBRARY DESTINATION ${KORVANE_INSTALL_LIBRARY_DIR} NAMELINK_SKIP)
  endif()
endforeach()

foreach(program quenda3 pelmora)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET korvane_grab_watch)
  # The watcher a typing program starts, beside the window program.
  install(TARGETS korvane_grab_watch RUNTIME DESTINATION ${KORVANE_INSTALL_LIBRARY_DIR})
endif()
if(TARGET quenda3_window)
  # The window program that quenda3 starts, beside the libraries. The build
  # tree keeps its absolute run path; the installed program looks in its
  # own directory.
  install(TARGETS quenda3_window RUNTIME DESTINATION ${KORVANE_INSTALL_LIBRARY_DIR})
  set_target_properties(quenda3_window PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

set(KORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KORVANE_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
install(FILES ${KORVANE_PACKAGING_DIR}/korvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVANE_PACKAGING_DIR}/korvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The help page of pelmora's shape-code pad, which it opens with
# "yelp help:korvane-shape-code".
install(FILES ${KORVANE_PACKAGING_DIR}/help/C/korvane-shape-code/index.page
        DESTINATION ${CMAKE_INSTALL_DATADIR}/help/C/korvane-shape-code)

# Manual pages and the changelog, with the version filled in, compressed as
# Debian keeps them (gzip -9n: no name, no time stamp).
set(KORVANE_COMPRESSED_DOCS)
foreach(page quenda3.1 pelmora.1 changelog)
  configure_file(${KORVANE_PACKAGING_DIR}/${page} ${KORVANE_PACKAGING_OUT}/${page} @ONLY)
  add_custom_command(
    OUTPUT ${KORVANE_PACKAGING_OUT}/${page}.gz
    COMMAND gzip -9n -c ${KORVANE_PACKAGING_OUT}/${page} > ${KORVANE_PACKAGING_OUT}/${page}.gz
    DEPENDS ${KORVANE_PACKAGING_OUT}/${page}
    VERBATIM)
  list(APPEND KORVANE_COMPRESSED_DOCS ${KORVANE_PACKAGING_OUT}/${page}.gz)
endforeach()
add_custom_target(korvane_compressed_docs ALL DEPENDS ${KORVANE_COMPRESSED_DOCS})
install(FILES ${KORVANE_PACKAGING_OUT}/quenda3.1.gz ${KORVANE_PACKAGING_OUT}/pelmora.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
              ${KORVANE_PACKAGING_DIR}/copyright ${KORVANE_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvane)

# The autostart entry goes to the system configuration directory: /etc for
# the prefix /usr (as the Debian package installs), <prefix>/etc otherwise.
# Decided at install time, when the prefix is known; DESTDIR is honoured.
set(KORVANE_AUTOSTART_FILE ${KORVANE_PACKAGING_DIR}/korvane-autostart.desktop)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(korvane_autostart_dir /etc/xdg/autostart)
  else()
    set(korvane_autostart_dir \"\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart\")
  endif()
  file(INSTALL DESTINATION \"\${korvane_autostart_dir}\" TYPE FILE
       RENAME korvane.desktop FILES \"${KORVANE_AUTOSTART_FILE}\")
")

# The Debian package: cpack --config build/CPackConfig.cmake (in build/).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "The Korvane developers <korvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-operated stroke keyboard for pinyin and English")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Korvane is an on-screen keyboard for X11 desktops that is written on with
the mouse. A stroke across its keys spells a pinyin syllable or a piece of
an English word; the candidates from its Chinese and English dictionaries
appear in the window, and a click types the chosen text into the program
that had the focus. Its window stays on top and never takes the focus.
.
It also offers a PC keyboard, a numeric keypad, a stock keypad and a
radical keyboard, and the companion program pelmora with a start window,
a small browser and two stroke pads that feed the input method.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's labels are Chinese: a CJK font (WenQuanYi Micro Hei, the
# small one, or Noto CJK) is needed to read them. The help viewer of the
# shape-code pad's help page is only suggested: it pulls in much for one page.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS yelp)
# Installed with the prefix /usr under a staging DESTDIR, so that the
# autostart entry lands in /etc.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
file(CONFIGURE OUTPUT ${KORVANE_PACKAGING_OUT}/control/conffiles
     CONTENT "/etc/xdg/autostart/korvane.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KORVANE_PACKAGING_OUT}/control/conffiles)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
# CPack adds maintainer scripts that run ldconfig for any library under
# /usr/lib, also for ours in their private directory, which the loader never
# searches (quenda3 finds them through its run path): the package is made
# again without them.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DropLdconfigScripts.cmake)
include(CPack)
