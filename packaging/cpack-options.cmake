# Read by cpack once per package kind: the Windows installer and the portable
# zip get names a user tells apart.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "Velmora-${CPACK_PACKAGE_VERSION}-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "Velmora-${CPACK_PACKAGE_VERSION}-portable")
endif()
