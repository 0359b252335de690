#!/usr/bin/env bash
# Installs a configured and built tree into an empty prefix and checks that a
# desktop finds everything where it looks: the executable, the menu entry, the
# metainfo and the application icon at every theme size; then runs the
# freedesktop and AppStream validators on the installed files.
# Usage: install_layout_test.sh <build-dir> <desktop id> "<icon sizes>"
set -euo pipefail
build=$1
id=$2
read -r -a sizes <<<"$3"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ -x "$prefix/bin/veltrane" ] || fail "bin/veltrane missing or not executable"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "share/applications/$id.desktop missing"
[ -f "$metainfo" ] || fail "share/metainfo/$id.metainfo.xml missing"

# An icon of the wrong size in a size folder is scaled and looks blurred, so
# the picture's own size must match the folder.
for size in "${sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$icon" ]; then
    fail "icon ${size}x${size} missing"
  elif ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
    fail "icon ${size}x${size} has another size: $(file -b "$icon")"
  fi
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "scalable icon missing"

# The three files are tied together by name: the entry's Icon, the metainfo's
# id and launchable, and the program the entry starts.
if [ -f "$desktop" ]; then
  grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"
  grep -qx "Exec=veltrane" "$desktop" || fail "desktop entry starts another program"
  grep -q '^Name\[zh_CN\]=' "$desktop" || fail "desktop entry has no Chinese name"
  grep -q '^Comment\[zh_CN\]=' "$desktop" || fail "desktop entry has no Chinese comment"
  grep -qx 'Categories=Utility;Calculator;' "$desktop" || fail "desktop entry has other categories"
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if [ -f "$metainfo" ]; then
  grep -q "<id>$id</id>" "$metainfo" || fail "metainfo has another id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "metainfo launches another entry"
  grep -q "<screenshot " "$metainfo" || fail "metainfo has no screenshot"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
fi

if ((failures)); then
  echo "$failures install layout check(s) failed" >&2
  exit 1
fi
echo "install layout: all files in place, both validators pass"
