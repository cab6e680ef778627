# Debian packages the build, the tests and the program need.
SORVANE_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools zlib1g-dev fonts-noto-cjk qt6-translations-l10n)
# A real X server and a window manager for the tests of the window over whole sites.
SORVANE_PACKAGES+=(xvfb xauth openbox xdotool x11-utils)
# lrelease for the Qt texts the program ships.
SORVANE_PACKAGES+=(qt6-l10n-tools)
# clang and its libFuzzer runtime, for the sanitizer build and the fuzz targets.
SORVANE_PACKAGES+=(clang libclang-rt-14-dev)
# Building the Debian package and checking it.
SORVANE_PACKAGES+=(dpkg-dev lintian desktop-file-utils appstream)
# Checking the SARIF report against its schema, and the manual pages.
SORVANE_PACKAGES+=(python3-jsonschema man-db)

ensure_packages() {
    local missing=()
    for package in "${SORVANE_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}
