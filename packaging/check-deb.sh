#!/bin/sh
# Checks the packages "make deb" left in the build folder as a distribution would: lintian on
# the source and both binaries, their Depends and file lists; then installs them into this
# machine with apt, validates the desktop entry and AppStream data they installed, plays the game
# from the entry's command as an ordinary user under Xvfb into the menu, and purges them, leaving
# nothing under /usr. Run as root (CI): it installs and removes packages.
#   packaging/check-deb.sh BUILD_FOLDER
set -eu
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
fail() { echo "check-deb: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run as root: the check installs the packages into this machine and purges them"

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
program=$build/gravolith_${version}_$arch.deb
data=$build/gravolith-data_${version}_all.deb
changes=$build/gravolith_${version}_$arch.changes
for file in "$program" "$data" "$build/gravolith_$version.dsc" "$changes"; do
    [ -f "$file" ] || fail "no $file: run make deb first"
done
appid=$(sed -n 's/^set(GRAVOLITH_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
[ -n "$appid" ] || fail "no GRAVOLITH_APP_ID in CMakeLists.txt"

scratch=$(mktemp -d)
installed=no
cleanup() {
    [ "$installed" = no ] || apt-get purge -y -q gravolith gravolith-data > /dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The source package and both binaries, as a distribution's review runs it.
lintian --pedantic --display-info --fail-on error,warning "$changes"

# The program depends on its data of the same version and on the libraries it links.
depends=$(dpkg-deb -f "$program" Depends)
echo "check-deb: Depends: $depends"
for library in "gravolith-data (= $version)" libsdl2 libpng libjpeg libvorbisfile libgl1 libc6; do
    echo "$depends" | grep -qF "$library" || fail "Depends lacks $library"
done

# Each package's files: the program, its entry, icons, manual page and metainfo in one, the
# data in the other; nothing outside /usr and nothing a player writes.
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|'; }
files "$program" > "$scratch/program-files"
files "$data" > "$scratch/data-files"
expect() {
    list=$1
    shift
    for file in "$@"; do
        grep -qx "$file" "$scratch/$list" || fail "$list lack $file"
    done
}
expect program-files /usr/games/gravolith /usr/share/applications/$appid.desktop \
    /usr/share/metainfo/$appid.metainfo.xml /usr/share/man/man6/gravolith.6.gz \
    /usr/share/icons/hicolor/16x16/apps/gravolith.png /usr/share/icons/hicolor/256x256/apps/gravolith.png \
    /usr/share/icons/hicolor/scalable/apps/gravolith.svg /usr/share/doc/gravolith/copyright
expect data-files /usr/share/games/gravolith/data.gpk /usr/share/games/gravolith/data/help/index.html \
    /usr/share/games/gravolith/data/sfx/click.ogg /usr/share/doc/gravolith-data/copyright
grep -q '^/usr/share/games/' "$scratch/program-files" && fail "data in the program's package"
grep -qv -e '^/usr/share/' -e '^/usr/lib/debug/' "$scratch/data-files" && fail "data outside /usr/share"
cat "$scratch/program-files" "$scratch/data-files" > "$scratch/all-files"
if grep -qv '^/usr/' "$scratch/all-files"; then
    fail "files outside /usr: $(grep -v '^/usr/' "$scratch/all-files")"
fi
grep -q '/local/' "$scratch/all-files" && fail "the packages hold a player's files"

# Installed as a user would install them.
dpkg-query -W -f='${Status}' gravolith 2>/dev/null | grep -q 'ok installed' &&
    fail "gravolith is already installed on this machine: remove it first"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$program" "$data"
desktop=/usr/share/applications/$appid.desktop
desktop-file-validate "$desktop"
appstreamcli validate --pedantic --no-net "/usr/share/metainfo/$appid.metainfo.xml"

# The entry's command, played by an ordinary user on a real X server (Xvfb) into the menu and out
# with Escape; its settings land in that user's config folder, nothing under /usr changes.
command=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "${command%% *}" ] || fail "the entry's command is not installed: $command"
user=nobody
home=$scratch/home
mkdir -p "$home" "$scratch/play/solutions"
printf '500: press Escape\n505: release Escape\n' > "$scratch/play/script.txt"
chown -R "$user" "$home" "$scratch/play"
chmod 755 "$scratch"
touch "$scratch/before-play"
sleep 1
# shellcheck disable=SC2086 # the entry's command is split into words as a launcher splits it
play=$scratch/play
(cd "$play" && timeout -k 10 180 runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" \
    SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 \
    xvfb-run -a -s "-screen 0 1024x768x24" $command --no-dialog --virtual-clock \
    --script="$play/script.txt" --solutions="$play/solutions" --frames=3000 --screenshot=450 \
    --screenshot-dir="$play" > "$scratch/out.txt" 2>&1) || fail "the game failed: $(cat "$scratch/out.txt")"
grep -qx "screen menu" "$scratch/out.txt" || fail "the game never reached the menu: $(cat "$scratch/out.txt")"
settings=$home/.config/gravolith/options.ini
[ -f "$settings" ] || fail "no settings in the player's config folder ($settings)"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "the settings are not the player's"
cp "$play/frame-00450.png" "$build/deb-check-menu.png"
changed=$(find /usr/games /usr/share/games/gravolith -newer "$scratch/before-play")
[ -z "$changed" ] || fail "the game wrote under /usr: $changed"

# Purged, nothing of the packages is left.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q gravolith gravolith-data
installed=no
while read -r file; do
    [ ! -e "$file" ] || fail "left after purging: $file"
done < "$scratch/all-files"
left=$(find /usr /etc -path '*gravolith*' 2>/dev/null)
[ -z "$left" ] || fail "left after purging: $left"
echo "check-deb: the packages passed their checks (the menu as played: $build/deb-check-menu.png)"
