#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The maker is named alike everywhere, from the build settings. Configures
# the source tree into an empty folder: first with no maker settings, as the
# project's own build (its makers named in Chinese), then with the former
# English default left in the cache, then with a shop's, whose name holds the marks
# that C++, XML, resource scripts and NSIS treat specially. Each time it reads
# what the configuration wrote: the About window's header (compiled against
# static_asserts), the AppStream metainfo (validated), the Debian copyright
# file and package fields, the Windows version sheet and the installer script.
# Usage: maker_settings_test.sh <source-dir> <generator> <c++ compiler>
# The expected texts hold a literal "$1" and "${...}" on purpose: the shop's
# name is made of the marks each format treats specially.
# shellcheck disable=SC2016
set -euo pipefail
source=$1
generator=$2
compiler=$3

build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has() {  # has <file> <line>: the written file holds the line, whole
  grep -qxF -- "$2" "$build/$1" || fail "$1 lacks the line: $2"
}
lacks() {  # lacks <file> <text>
  if grep -qF -- "$2" "$build/$1"; then fail "$1 has: $2"; fi
}
configure() {
  cmake -S "$source" -B "$build" -G "$generator" -DBUILD_TESTING=OFF "$@" >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log" >&2; exit 1; }
}
# What the About window was built with: the header compiled with the
# expectations as static_asserts.
header_says() {
  printf '#include "ui/maker_settings.h"\nusing namespace veltrane::maker_settings;\n%s\n' "$1" \
    >"$build/expect.cpp"
  "$compiler" -std=c++20 -fsyntax-only -I "$build" "$build/expect.cpp" \
    || fail "ui/maker_settings.h does not hold the settings"
}
# The Debian package's fields, as CPack reads them.
package_field() {
  printf 'include("%s/CPackConfig.cmake")\nmessage("${%s}")\n' "$build" "$1" >"$build/field.cmake"
  cmake -P "$build/field.cmake" 2>&1
}
metainfo=packaging/io.github.veltrane.Veltrane.metainfo.xml
valid_metainfo() {  # valid_metainfo <the homepage set, or "">
  "$(dirname "$0")/validate_metainfo.sh" "$build/$metainfo" "$1" >/dev/null \
    || fail "appstreamcli validate"
}

# LICENSE names the makers in English and the year of the copyright; the
# program and its packages name them in the users' language.
license=$source/LICENSE
year=$(sed -n 's/^Copyright (c) \([0-9-]*\) .*/\1/p' "$license")
holder=$(sed -n 's/^Copyright (c) [0-9-]* //p' "$license")
{ [ -n "$year" ] && [ -n "$holder" ]; } || fail "LICENSE has no line \"Copyright (c) <year> <holder>\""
own='Veltrane 开发者'

# The maker everywhere the Windows build names it: the version sheet's
# company and copyright, the installer's own version sheet and the publisher
# of its entry among the installed programs.
windows_names() {  # windows_names <name as RC writes it> <as NSIS writes it>
  has packaging/windows/veltrane.rc "      VALUE \"CompanyName\", \"$1\""
  has packaging/windows/veltrane.rc "      VALUE \"LegalCopyright\", \"© $year $1\""
  has packaging/windows/installer.nsi "!define PUBLISHER \"$2\""
  has packaging/windows/installer.nsi "!define COPYRIGHT \"© $year $2\""
  has packaging/windows/installer.nsi 'VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"'
  has packaging/windows/installer.nsi 'VIAddVersionKey /LANG=2052 "LegalCopyright" "${COPYRIGHT}"'
  has packaging/windows/installer.nsi '  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"'
}

# ---- The project's own build: the makers in Chinese, no contact
configure
header_says "static_assert(kVendor == \"$own\");
static_assert(kSupportQq.empty() && kSupportPhone.empty() && kSupportEmail.empty());"
has "$metainfo" "  <developer_name>$own</developer_name>"
for text in '<url ' '<update_contact>' '<screenshot' 'example'; do
  lacks "$metainfo" "$text"
done
valid_metainfo ""
for text in Upstream-Contact Source: example; do
  lacks packaging/copyright "$text"
done
# Debian wants a name in the Maintainer field; with no address given, the
# makers' name alone.
[ "$(package_field CPACK_DEBIAN_PACKAGE_MAINTAINER)" = "$own" ] \
  || fail "package maintainer: $(package_field CPACK_DEBIAN_PACKAGE_MAINTAINER)"
[ -z "$(package_field CPACK_DEBIAN_PACKAGE_HOMEPAGE)$(package_field CPACK_PACKAGE_HOMEPAGE_URL)" ] \
  || fail "a homepage without one set"
windows_names "$own" "$own"
# No English name left where the users read the maker.
for file in "$metainfo" packaging/windows/veltrane.rc packaging/windows/installer.nsi; do
  lacks "$file" "$holder"
done

# ---- A build folder configured before the makers were named in Chinese
# holds the English name in its cache as the former default; it becomes the
# Chinese name, as in a new folder.
configure -DVELTRANE_VENDOR="$holder"
header_says "static_assert(kVendor == \"$own\");"
windows_names "$own" "$own"

# ---- A shop's settings
vendor='Smith & Sons "Cables" \ $1'
configure -DVELTRANE_VENDOR="$vendor" -DVELTRANE_SUPPORT_QQ=2875503617 \
  -DVELTRANE_SUPPORT_PHONE=0571-88886666 -DVELTRANE_SUPPORT_EMAIL=service@shop.example \
  -DVELTRANE_HOMEPAGE='https://shop.example/veltrane?a=1&b=2' \
  -DVELTRANE_SCREENSHOT_URL=https://shop.example/form1.png
header_says "static_assert(kVendor == R\"($vendor)\");
static_assert(kSupportQq == \"2875503617\" && kSupportPhone == \"0571-88886666\");
static_assert(kSupportEmail == \"service@shop.example\");"
has "$metainfo" '  <developer_name>Smith &amp; Sons "Cables" \ $1</developer_name>'
has "$metainfo" '  <url type="homepage">https://shop.example/veltrane?a=1&amp;b=2</url>'
has "$metainfo" '  <update_contact>service@shop.example</update_contact>'
has "$metainfo" '      <image>https://shop.example/form1.png</image>'
valid_metainfo 'https://shop.example/veltrane?a=1&b=2'
has packaging/copyright "Upstream-Contact: $vendor <service@shop.example>"
has packaging/copyright 'Source: https://shop.example/veltrane?a=1&b=2'
[ "$(package_field CPACK_DEBIAN_PACKAGE_MAINTAINER)" = "$vendor <service@shop.example>" ] \
  || fail "package maintainer: $(package_field CPACK_DEBIAN_PACKAGE_MAINTAINER)"
[ "$(package_field CPACK_DEBIAN_PACKAGE_HOMEPAGE)" = 'https://shop.example/veltrane?a=1&b=2' ] \
  || fail "package homepage: $(package_field CPACK_DEBIAN_PACKAGE_HOMEPAGE)"
windows_names 'Smith & Sons ""Cables"" \\ $1' 'Smith & Sons $\"Cables$\" \ $$1'

if ((failures)); then
  echo "$failures maker check(s) failed" >&2
  exit 1
fi
echo "maker settings: named alike in the About window and every package, defaults invent nothing"
