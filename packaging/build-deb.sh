#!/bin/sh
# Builds the source package and the two binary packages from a clean copy of this checkout's
# tracked files (edits included, untracked files and build folders left out), and leaves them in
# the build folder. The maintainer comes from DEBFULLNAME and DEBEMAIL, as dch takes them.
#   packaging/build-deb.sh BUILD_FOLDER [JOBS]
set -eu
cd "$(dirname "$0")/.."
build=$1
jobs=${2:-$(nproc)}
fail() { echo "make deb: $*" >&2; exit 1; }

# DEBEMAIL may hold "Name <address>"; DEBFULLNAME, when set, names the maintainer.
email=${DEBEMAIL:-}
name=${DEBFULLNAME:-}
case $email in
*"<"*">")
    [ -n "$name" ] || name=$(printf '%s' "$email" | sed 's/ *<.*//')
    email=$(printf '%s' "$email" | sed 's/.*<\(.*\)>/\1/')
    ;;
esac
if [ -z "$name" ] || [ -z "$email" ]; then
    fail "the package needs a maintainer: set DEBFULLNAME to your name and DEBEMAIL to your address, e.g.
  DEBFULLNAME=\"Ann Smith\" DEBEMAIL=ann@example.org make deb"
fi
# They go into debian/control and debian/changelog: one line each, no brackets in the name.
case $name in *"<"* | *">"* | *"
"*) fail "DEBFULLNAME may not hold '<', '>' or a line break: $name" ;; esac
printf '%s' "$email" | grep -Eqx '[^@<> ]+@[^@<> ]+' || fail "DEBEMAIL is not a mail address: $email"

git rev-parse --git-dir > /dev/null 2>&1 || fail "the package is built from a git checkout"
# The tracked files as they are now; HEAD when nothing is changed. The commit it makes is never
# kept, so whose it is does not matter.
tree=$(git -c user.name="make deb" -c user.email=make-deb@localhost stash create)
tree=${tree:-HEAD}

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
work=$build/deb
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
git archive --format=tar --prefix="gravolith-$upstream/" "$tree" ':(exclude)debian' |
    xz -T1 -6 > "$work/gravolith_$upstream.orig.tar.xz"
git archive --format=tar --prefix="gravolith-$upstream/" "$tree" | tar -x -C "$work"
source=$work/gravolith-$upstream
NAME=$name EMAIL=$email perl -pi -e 's/\@DEBFULLNAME\@/$ENV{NAME}/g; s/\@DEBEMAIL\@/$ENV{EMAIL}/g' \
    "$source/debian/control" "$source/debian/changelog"

(cd "$source" && dpkg-buildpackage -us -uc -j"$jobs")

# Only this build's packages in the build folder.
rm -f "$build"/gravolith_* "$build"/gravolith-data_* "$build"/gravolith-dbgsym_*
for file in "$work"/gravolith*_*; do
    case $file in *.deb | *.ddeb | *.dsc | *.tar.* | *.changes | *.buildinfo) mv "$file" "$build/" ;; esac
done
rm -rf "$work"
ls -l "$build"/gravolith*_"$version"*
