# Installation (cmake --install) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(QDG_APP_ID "io.github.qingdengge.qingdengge" CACHE STRING "desktop and AppStream id")
# Where the project is published: the software centre links there and shows the screenshots
# from there (docs/screenshots of the repository).
set(QDG_HOMEPAGE "https://github.com/qingdengge/qingdengge" CACHE STRING "the project's home page")
set(QDG_SCREENSHOTS "${QDG_HOMEPAGE}/raw/main/docs/screenshots" CACHE STRING
  "where the screenshots of docs/screenshots are published")

# The icon theme's pictures, rendered from the drawing the window shows.
add_executable(render_icons src/render_icons.cpp)
target_link_libraries(render_icons PRIVATE qdg_icon)
set(theme_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND theme_pngs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/qingdengge.png)
endforeach()
add_custom_command(OUTPUT ${theme_pngs}
  COMMAND render_icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS render_icons ${CMAKE_SOURCE_DIR}/resources/icons/qingdengge.svg
  COMMENT "Rendering the icon theme's pictures")
add_custom_target(theme_icons ALL DEPENDS ${theme_pngs})

configure_file(packaging/qingdengge.desktop ${CMAKE_BINARY_DIR}/${QDG_APP_ID}.desktop COPYONLY)
configure_file(packaging/qingdengge.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${QDG_APP_ID}.metainfo.xml @ONLY)

install(TARGETS qingdengge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/read.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/qingdengge)
install(FILES ${CMAKE_BINARY_DIR}/${QDG_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${QDG_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/icons/qingdengge.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qingdengge)
set(CPACK_PACKAGE_VENDOR "林间客")
set(CPACK_PACKAGE_CONTACT "林间客")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for plain-text Chinese novels")
set(CPACK_PACKAGE_DESCRIPTION "青灯阁 opens Chinese novels saved as plain text (GBK, GB18030)
and remembers where you stopped in each. Safe reading feeds the text a few
characters at a time into another window's title bar or a small floating bar;
text management merges, splits and deletes text files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QDG_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Needed at run time but invisible to shlibdeps: Chinese glyphs, Qt's Chinese dialogs, the
# X11 platform plugin (shipped in libqt6gui6 on Debian), for a desktop without X, Wayland's,
# and libsecret, which QtKeychain opens to reach the desktop's secret store.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei, qt6-translations-l10n, libqt6gui6, qt6-wayland, libsecret-1-0")
# Reading aloud speaks through speech-dispatcher, which drives espeak-ng and its Mandarin voice;
# the reader works without them and says what to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng, espeak-ng")
include(CPack)
