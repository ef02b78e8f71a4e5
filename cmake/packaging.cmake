# The Debian package: cpack -G DEB in a configured build folder (see
# scripts/package) makes frameloom_<version>_<arch>.deb of the install rules
# in cmake/install.cmake. Its dependencies on shared libraries are found by
# dpkg-shlibdeps; the rest are named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME frameloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Frameloom developers")
set(CPACK_PACKAGE_CONTACT "The Frameloom developers <frameloom@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pictures and animations for a dot-matrix display")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://frameloom.example.org/)
# Below the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Frameloom turns still pictures (JPEG, PNG, BMP) and movie clips into panel
files for the 256 x 64 and 64 x 64 dot-matrix display of the target unit:
crop, generate frames by a travelling crop, a dissolve or a wipe, reduce
the colours to the unit's palette, add text, preview and save.

frameloom-cli does the same without a window, for scripts.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's own dialog
# texts in Japanese and the other languages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Japanese captions need a CJK font; the web button needs a launcher.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-japanese-gothic, xdg-utils")

include(CPack)
