# Installing and packaging: the program, its desktop entry and its icon in the
# freedesktop places, and a Debian package of the three.

set(VELMORA_ICON_DIR ${PROJECT_SOURCE_DIR}/ui/icons)
foreach(size IN ITEMS 32 48 64 128 256)
  install(FILES ${VELMORA_ICON_DIR}/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora.png)
endforeach()
install(FILES ${VELMORA_ICON_DIR}/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Physics lesson: a marble rolls down an inclined plane")
set(CPACK_PACKAGE_DESCRIPTION "One window for a school lesson on motion down a slope: the pupil \
picks a start mark with a slider and a run time with a spinner, and watches a marble roll down the \
drawn slope by s = s0 - 10 t^2, to find the mark from which it reaches the foot in 2 seconds. The \
window's texts are Japanese.")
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), fonts-ipafont-gothic")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), fonts-ipafont-gothic")
endif()

include(CPack)
