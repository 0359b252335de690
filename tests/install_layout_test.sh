#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a configured and built tree into an empty prefix and checks that a
# desktop finds everything where it looks: the executable, the menu entry, the
# metainfo and the application icon at every theme size; then runs the
# freedesktop and AppStream validators on the installed files; and checks
# the licence and changelog that Debian wants in every package and the user
# guide with its pictures.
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
  # A screenshot where the build gives its address, and none made up.
  screenshot=$(sed -n 's/^VELTRANE_SCREENSHOT_URL:STRING=//p' "$build/CMakeCache.txt")
  if [ -n "$screenshot" ]; then
    grep -q "<screenshot " "$metainfo" || fail "metainfo has no screenshot"
  elif grep -q "<screenshot " "$metainfo"; then
    fail "metainfo has a screenshot without VELTRANE_SCREENSHOT_URL"
  fi
  homepage=$(sed -n 's/^VELTRANE_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
  "$(dirname "$0")/validate_metainfo.sh" "$metainfo" "$homepage" || fail "appstreamcli validate"
fi

# Debian's documentation: the licence in the machine-readable copyright
# format, with LICENSE's terms word for word, and the changelog of this
# version, compressed (a native package names it changelog.gz).
doc=$prefix/share/doc/veltrane
license=$(cd "$(dirname "$0")/.." && pwd)/LICENSE
if [ ! -f "$doc/copyright" ]; then
  fail "share/doc/veltrane/copyright missing"
else
  head -n 1 "$doc/copyright" \
    | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in the machine-readable format"
  grep -qx 'Files: \*' "$doc/copyright" || fail "copyright has no Files: * paragraph"
  grep -qx 'Copyright: 2026 The Veltrane developers' "$doc/copyright" \
    || fail "copyright names another holder"
  # The stand-alone licence paragraph (below the second "License: Expat"),
  # unindented, against LICENSE's terms.
  if ! diff <(awk '/^License: Expat$/ {n++; next} n == 2' "$doc/copyright" \
                | sed 's/^ //; s/^\.$//') \
            <(sed -n '/^Permission is hereby granted/,$p' "$license") >/dev/null; then
    fail "copyright's licence text differs from LICENSE"
  fi
fi
[ -e "$doc/changelog.Debian.gz" ] && fail "changelog.Debian.gz is for packages that are not native"
if [ ! -f "$doc/changelog.gz" ]; then
  fail "share/doc/veltrane/changelog.gz missing"
elif ! gzip -t "$doc/changelog.gz"; then
  fail "changelog.gz is not gzip data"
else
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  gzip -dc "$doc/changelog.gz" >"$prefix/changelog"
  [ "$(dpkg-parsechangelog -l "$prefix/changelog" -S Version)" = "$version" ] \
    || fail "changelog's latest entry is not for version $version"
fi

# The user guide in the users' language, with every picture it shows beside
# it, as it refers to them.
guide=$doc/user-guide.zh-CN.md
if [ ! -f "$guide" ]; then
  fail "share/doc/veltrane/user-guide.zh-CN.md missing"
else
  mapfile -t pictures < <(sed -n 's/.*!\[[^]]*\](\([^)]*\)).*/\1/p' "$guide")
  ((${#pictures[@]} > 0)) || fail "the user guide shows no picture"
  for picture in "${pictures[@]}"; do
    if [ ! -f "$doc/$picture" ]; then
      fail "share/doc/veltrane/$picture missing, which the user guide shows"
    elif ! file "$doc/$picture" | grep -q "PNG image data"; then
      fail "share/doc/veltrane/$picture is no PNG picture"
    fi
  done
fi

if ((failures)); then
  echo "$failures install layout check(s) failed" >&2
  exit 1
fi
echo "install layout: all files in place, both validators pass"
