# Installing and packaging. Linux: the programs in bin/, the read-only pack
# and data files in share/velmora/ (where an installed velmora looks when
# nothing lies beside it), the desktop entry and the icons where freedesktop
# expects them; `cpack -G DEB` in the build folder makes the Debian package.
# Windows: one flat folder, the programs beside pack/ and the data files, as
# the Windows program looks for its files beside itself; `cpack` makes the
# 64-bit NSIS installer Velmora-<version>-setup.exe and a portable zip.
set(VELMORA_BIN_DIR ${CMAKE_BINARY_DIR}/bin)

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Desktop helper that shows where to click in a browser hidden-object game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})

if(WIN32)
  foreach(program velmora velmora-inspect velmora-packer)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION .)
    endif()
  endforeach()
  install(DIRECTORY ${VELMORA_BIN_DIR}/pack DESTINATION .)
  install(FILES ${VELMORA_BIN_DIR}/mps.txt ${VELMORA_BIN_DIR}/questions.txt
    ${CMAKE_SOURCE_DIR}/docs/manual.html DESTINATION .)
  # The alert sound ships when one was put beside the programs.
  install(FILES ${VELMORA_BIN_DIR}/Korvalen.wav DESTINATION . OPTIONAL)

  set(CPACK_GENERATOR NSIS ZIP)
  # packaging/NSIS.template.in is the installer script: one flat folder,
  # per-user or all-users, data files kept when the player changed them.
  set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/packaging)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
  # One Add/Remove entry across versions, so a new version replaces the old.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
  set(CPACK_NSIS_PACKAGE_NAME Velmora)
  set(CPACK_NSIS_DISPLAY_NAME Velmora)
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  # The installer's version resource wants four numbers.
  set(CPACK_VELMORA_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${VELMORA_VERSION_MINOR}.0.0")
  # The installer and its uninstaller show the program's icon.
  set(CPACK_NSIS_MUI_ICON ${VELMORA_BIN_DIR}/pack/icons/velmora.ico)
  set(CPACK_NSIS_MUI_UNIICON ${VELMORA_BIN_DIR}/pack/icons/velmora.ico)
  # The installer and the zip each name their own file.
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/cpack-options.cmake)
else()
  include(GNUInstallDirs)
  set(VELMORA_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/velmora)
  if(TARGET velmora)
    install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(TARGETS velmora-inspect velmora-packer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The .ico is Windows's; the desktop takes the PNG sizes below.
  install(DIRECTORY ${VELMORA_BIN_DIR}/pack DESTINATION ${VELMORA_SHARE_DIR}
    PATTERN "*.ico" EXCLUDE)
  install(FILES ${VELMORA_BIN_DIR}/mps.txt ${VELMORA_BIN_DIR}/questions.txt
    DESTINATION ${VELMORA_SHARE_DIR})
  if(TARGET velmora_manual)
    install(FILES ${VELMORA_BIN_DIR}/manual.html DESTINATION ${VELMORA_SHARE_DIR})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/velmora.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${VELMORA_BIN_DIR}/pack/icons/128-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME velmora.png)
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # dpkg-shlibdeps names the Qt, X11 and C++ libraries the programs link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The data-file update checks its server against the system's certificates.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates")
endif()
include(CPack)
