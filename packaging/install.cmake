# Installing: the program's desktop entry, icon, AppStream metadata, manual
# pages, copyright and changelog in the freedesktop and Debian places. The
# Debian package (debian/) installs this same tree.

set(VELMORA_ICON_DIR ${PROJECT_SOURCE_DIR}/ui/icons)
foreach(size IN ITEMS 32 48 64 128 256)
  install(FILES ${VELMORA_ICON_DIR}/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora.png)
endforeach()
install(FILES ${VELMORA_ICON_DIR}/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The program's own licence; the AppStream data and the manual pages name the
# same one, and the copyright file (debian/copyright, Debian's format) gives
# its text.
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
# Debian's gzip (/usr/bin) before any other of that name on PATH.
find_program(VELMORA_GZIP gzip HINTS /usr/bin REQUIRED)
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
install(FILES ${VELMORA_PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The upstream tarball leaves debian/ to the Debian source package.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# The binary's .comment section (compiler versions) is of no use once
# installed; Debian's own strip step drops it too.
# The toolchain's own objcopy, as CMake found it beside the compiler.
if(CMAKE_OBJCOPY AND NOT EMSCRIPTEN)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velmora\")")
endif()
