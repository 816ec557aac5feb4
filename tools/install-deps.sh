#!/bin/sh
# Makes sure the Debian packages the build, the tools and the tests need are installed; with
# "deb", also those that build the Debian packages and check them (make deb, make deb-check).
# As root it installs what is missing; as another user it prints the one line to run and fails.
set -eu

packages="build-essential cmake pkg-config libsdl2-dev libpng-dev libjpeg-dev libvorbis-dev libogg-dev
zlib1g-dev libcairo2-dev libgl-dev libglu1-mesa-dev libgtest-dev libbenchmark-dev libgl1-mesa-dri xvfb
xauth x11-utils x11-apps xdotool imagemagick mesa-utils vorbis-tools sox fonts-dejavu-core fonts-dejavu-extra clang
clang-format-14 dpkg-dev desktop-file-utils appstream man-db"
if [ "${1:-}" = deb ]; then
    packages="$packages debhelper lintian"
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # No recommends: they would pull in xfonts-base, with which SDL's message boxes block under Xvfb.
    apt-get install -y -q --no-install-recommends $missing
else
    echo "These Debian packages are missing. Install them with:"
    echo "  sudo apt-get install --no-install-recommends$missing"
    exit 1
fi
