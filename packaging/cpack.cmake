# Installing and packaging: the program, its desktop entry, icon, AppStream
# metadata and manual pages in the freedesktop and Debian places, and a Debian
# package of them that lintian accepts.

set(VELMORA_ICON_DIR ${PROJECT_SOURCE_DIR}/ui/icons)
foreach(size IN ITEMS 32 48 64 128 256)
  install(FILES ${VELMORA_ICON_DIR}/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora.png)
endforeach()
install(FILES ${VELMORA_ICON_DIR}/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The program's own licence; the AppStream data and the manual pages name the
# same one, and the copyright file gives its text.
set(VELMORA_LICENSE MIT)
set(VELMORA_HOMEPAGE https://velmora.example.org)
set(VELMORA_APPSTREAM_ID org.example.velmora)
set(VELMORA_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmora.metainfo.xml.in
               ${VELMORA_PACKAGING_OUT}/${VELMORA_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${VELMORA_PACKAGING_OUT}/changelog @ONLY)
install(FILES ${VELMORA_PACKAGING_OUT}/${VELMORA_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants manual pages and the changelog compressed with gzip -9n (no
# name or time stamp in the header, so that two builds give the same bytes).
find_program(VELMORA_GZIP gzip REQUIRED)
set(velmora_compressed)
foreach(pair IN ITEMS "${CMAKE_CURRENT_LIST_DIR}/velmora.1|man/velmora.1.gz"
                      "${CMAKE_CURRENT_LIST_DIR}/velmora.ja.1|man-ja/velmora.1.gz"
                      "${VELMORA_PACKAGING_OUT}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  get_filename_component(target_dir ${VELMORA_PACKAGING_OUT}/${target} DIRECTORY)
  add_custom_command(OUTPUT ${VELMORA_PACKAGING_OUT}/${target}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${target_dir}
                     COMMAND ${VELMORA_GZIP} -9n -c ${source} > ${VELMORA_PACKAGING_OUT}/${target}
                     DEPENDS ${source} VERBATIM)
  list(APPEND velmora_compressed ${VELMORA_PACKAGING_OUT}/${target})
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${velmora_compressed})
install(FILES ${VELMORA_PACKAGING_OUT}/man/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VELMORA_PACKAGING_OUT}/man-ja/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${VELMORA_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The binary's .comment section (compiler versions) is of no use once
# installed; Debian's own strip step drops it too.
find_program(VELMORA_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})
if(VELMORA_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${VELMORA_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velmora\")")
endif()

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Physics lesson: a marble rolls down an inclined plane")
# The extended description as dpkg shows it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "One window for a school lesson on motion down a slope. A marble
released at the 160 cm mark of a slope made of a curtain rail reaches the
bottom in 4 seconds; the pupil finds the mark from which it takes 2 seconds.
The pupil picks a start mark with a slider and a run time with a spinner, and
watches the marble roll down the drawn slope by s = s0 - 10 t^2.
.
The window's texts are Japanese. The program writes no files, keeps no
settings and uses no network, so it runs for any user on workstations, thin
clients and diskless machines.")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@example.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# The window's face is substituted by IPAPGothic, which no library pulls in;
# the program is built against Qt 6.4 and needs at least that.
find_program(VELMORA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VELMORA_DPKG_SHLIBDEPS)
  # dpkg-shlibdeps adds the libraries the binary links (Qt Gui and Core among
  # them) to the ones listed here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), fonts-ipafont-gothic, qt6-translations-l10n")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libqt6dbus6 (>= 6.4), fonts-ipafont-gothic, qt6-translations-l10n")
endif()

include(CPack)
