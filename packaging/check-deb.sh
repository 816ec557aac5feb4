#!/bin/sh
# Checks the Debian package that "make deb" wrote into the build folder: its name, Depends and
# file list, the desktop entry and AppStream data it installs, and the game unpacked from it into
# a scratch root, played headless into the menu with a home of its own.
#   packaging/check-deb.sh BUILD_FOLDER
set -eu
build=$1
package=$(ls "$build"/gravolith_*_*.deb)
[ "$(echo "$package" | wc -l)" -eq 1 ] || { echo "check-deb: not one package in $build: $package"; exit 1; }
echo "check-deb: $package"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-deb: $*"; exit 1; }

# Depends come from the libraries the program links: the display and sound ones must be there.
depends=$(dpkg-deb -f "$package" Depends)
echo "check-deb: Depends: $depends"
for library in libsdl2 libpng libjpeg libvorbisfile libgl1 libc6; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library"
done

dpkg-deb -c "$package" | awk '{print $6}' | sed 's|^\./|/|' > "$scratch/files"
for file in /usr/bin/gravolith /usr/share/gravolith/data.gpk /usr/share/gravolith/data/help/index.html \
    /usr/share/applications/gravolith.desktop /usr/share/metainfo/gravolith.metainfo.xml \
    /usr/share/man/man6/gravolith.6 /usr/share/doc/gravolith/README.md /usr/share/doc/gravolith/index.html \
    /usr/share/icons/hicolor/16x16/apps/gravolith.png /usr/share/icons/hicolor/48x48/apps/gravolith.png \
    /usr/share/icons/hicolor/256x256/apps/gravolith.png /usr/share/icons/hicolor/scalable/apps/gravolith.svg; do
    grep -qx "$file" "$scratch/files" || fail "the package lacks $file"
done
# Nothing outside /usr, and nothing the game would write for a player.
if grep -v '^/usr/' "$scratch/files" | grep -qv '^/$'; then
    fail "files outside /usr: $(grep -v '^/usr/' "$scratch/files" | grep -v '^/$')"
fi
grep -q '/local/' "$scratch/files" && fail "the package holds a player's files"

root=$scratch/root
dpkg-deb -x "$package" "$root"
desktop-file-validate "$root/usr/share/applications/gravolith.desktop"
# The id is the program's name: the game has no web domain to make a reverse-DNS id from.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$root/usr/share/metainfo/gravolith.metainfo.xml"

# Played from the unpacked root: into the menu, out with Escape; settings under XDG_CONFIG_HOME.
mkdir -p "$scratch/home" "$scratch/solutions"
printf '500: press Escape\n505: release Escape\n' > "$scratch/script.txt"
(cd "$scratch" && timeout -k 10 120 env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 \
    "$root/usr/bin/gravolith" --no-dialog --virtual-clock --script="$scratch/script.txt" \
    --solutions="$scratch/solutions" --frames=3000 > "$scratch/out.txt") || fail "the game failed: $(cat "$scratch/out.txt")"
grep -qx "screen menu" "$scratch/out.txt" || fail "the game never reached the menu: $(cat "$scratch/out.txt")"
[ -f "$scratch/config/gravolith/options.ini" ] || fail "no settings in XDG_CONFIG_HOME"
[ -e "$root/usr/share/gravolith/local" ] && fail "settings written into the package's folder"
echo "check-deb: the package passed its checks"
