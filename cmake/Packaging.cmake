# The Debian package: "cpack -G DEB" in the build folder gives sorvane_VERSION_ARCH.deb, laid out
# as "cmake --install --prefix /usr" lays the program out.

# The day this version was made; it goes into the AppStream release and the Debian changelog, so
# move it with the version.
set(SORVANE_RELEASE_DATE 2026-12-20)
# A packager sets the address that takes the bug reports; the default is a placeholder (.example).
set(SORVANE_MAINTAINER "Sorvane developers <dev@sorvane.example>" CACHE STRING "Maintainer of the Debian package")
# The desktop's name for the program: its AppStream component and metadata file.
set(SORVANE_APP_ID io.github.sorvane.Sorvane)

# Nothing of ours is a shared library and Qt is found where the system keeps it, so an installed
# program needs no RUNPATH, and one naming the build machine's folders would be wrong.
set(CMAKE_SKIP_INSTALL_RPATH ON)

set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "Sorvane developers")
set(CPACK_PACKAGE_CONTACT "${SORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write image sizes into IMG tags of hand-written HTML pages")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sorvane is a desktop utility for people who write web pages by hand. Its
user interface is in Japanese.
.
For selected GIF and JPEG files it reads each image's pixel size and builds
an HTML page of IMG tags; for selected HTML pages it finds every IMG tag,
looks up the image and writes its size into the tag, leaving every other
byte of the page as it was.
.
The command-line tool sorvane-cli runs the same jobs without a window, and
checks pages for tags that lack a size or carry a wrong one, for scripts and
continuous integration.")
# The libraries from what the binaries link; the window's platform plugin is not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Japanese glyphs in the window, and Qt's own texts in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
