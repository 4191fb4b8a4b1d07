#!/usr/bin/env bash
# Installs the game as a distribution would (binary in games/, data in
# share/games) into a staging root, then checks the installed game from outside:
# it starts, prints its version, still starts after the tree is moved, obeys
# NIGHTACRE_DATA_DIR, names every place searched when its assets are gone, and
# its desktop entry, metainfo, icons and man page are valid. Exit 77 (a skip):
# everything else passed, but a validator is not installed.
#
#   packaging/test-install.sh SOURCE_DIR WORK_DIR [RENDERED_ASSETS]
# RENDERED_ASSETS: a build's asset folder whose sounds and music are taken
# instead of rendering them again. CMAKE_GENERATOR, CC and CXX choose the build
# as for any CMake build.
set -u
src=$(cd "$1" && pwd)
work=$2
prebuilt=()
[ -n "${3:-}" ] && prebuilt=(-DNA_PREBUILT_ASSETS="$3")
rm -rf "$work"
mkdir -p "$work"
passed=0 failed=0 skipped=0
check() {  # description, then the status
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); echo "ok   $1"; else failed=$((failed + 1)); echo "FAIL $1"; fi
}
skip() { skipped=$((skipped + 1)); echo "SKIP $1"; }

echo "== building an install with CMAKE_INSTALL_DATADIR=share/games"
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${prebuilt[@]}" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
  >"$work/build.log" 2>&1 &&
  cmake --build "$work/build" -j "${NA_JOBS:-4}" >>"$work/build.log" 2>&1 &&
  DESTDIR="$work/root" cmake --install "$work/build" >>"$work/build.log" 2>&1
status=$?
check "configure, build and install" $status
[ $status -eq 0 ] || { tail -n 30 "$work/build.log"; exit 1; }
usr=$work/root/usr
game=$usr/games/nightacre

out=$("$game" --headless --steps 60 2>&1)
echo "$out" | grep -qE '^checksum [0-9a-f]{16}$'
check "the installed game runs from games/ with its data in share/games ($out)" $?
[ -d "$usr/share/games/nightacre/assets/sprites" ] && [ ! -e "$usr/share/nightacre" ]
check "assets installed under share/games/nightacre/assets only" $?

version=$(sed -n 's/^project(nightacre VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$("$game" --version)" = "nightacre $version" ]
check "--version prints nightacre $version" $?

mv "$work/root" "$work/moved"
usr=$work/moved/usr
game=$usr/games/nightacre
"$game" --headless --steps 10 >/dev/null 2>&1
check "the installed tree still runs after being moved" $?

copy=$work/assets-copy
cp -r "$usr/share/games/nightacre/assets" "$copy"
mv "$usr/share/games/nightacre/assets" "$work/assets-away"
NIGHTACRE_DATA_DIR=$copy "$game" --headless --steps 10 >/dev/null 2>&1
check "NIGHTACRE_DATA_DIR points the game at another asset folder" $?
err=$(NIGHTACRE_DATA_DIR=$work/nowhere "$game" --headless --steps 10 2>&1)
[ $? -eq 1 ] && [[ "$err" == *"$work/nowhere"* ]]
check "a wrong NIGHTACRE_DATA_DIR fails with exit 1, naming it: $err" $?
err=$("$game" --headless --steps 10 2>&1)
[ $? -eq 1 ] && [[ "$err" == *"$usr/games/assets"* ]] && [[ "$err" == *"$usr/share/games/nightacre/assets"* ]]
check "missing assets fail with exit 1, naming every place searched: $err" $?
mv "$work/assets-away" "$usr/share/games/nightacre/assets"

id=com.nightacre.nightacre
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$usr/share/metainfo/$id.metainfo.xml"
  check "appstreamcli validate accepts the metainfo" $?
else
  skip "appstreamcli (Debian's appstream) is not installed: the metainfo is not validated"
fi
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$id.metainfo.xml"
check "the metainfo names release $version" $?
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/$id.desktop"
  check "desktop-file-validate accepts the desktop entry" $?
else
  skip "desktop-file-validate (Debian's desktop-file-utils) is not installed: the desktop entry is not validated"
fi
icons=0
for size in 16 22 24 32 48 64 128 256; do
  f=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  # The PNG header holds width and height as big-endian words at bytes 16 and 20.
  [ "$(od -An -tx1 -j16 -N8 "$f" 2>/dev/null | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    { echo "     $f is missing or not ${size}x${size}"; icons=1; }
done
check "icons in every hicolor size" $icons
man=$usr/share/man/man6/nightacre.6
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$man" 2>&1)
  [ -z "$warnings" ] && grep -q "NIGHTACRE_DATA_DIR" "$man"
  check "the man page formats without warnings ${warnings}" $?
else
  [ -s "$man" ]
  check "the man page is installed (groff missing: not formatted)" $?
fi
[ -s "$usr/share/doc/nightacre/LICENSE" ]
check "the licence is installed" $?

echo "install: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] || exit 1
# A check that could not run makes the whole test a skip (exit 77), not a pass.
[ "$skipped" -eq 0 ] || exit 77
