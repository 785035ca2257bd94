# Sourced by ./play and ./run-tests: installs what a fresh Debian 12 machine
# is missing, with apt-get, as root or through sudo.
# Usage: install_packages PACKAGE...
install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libpng-dev)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool x11-utils openbox wmctrl imagemagick)
