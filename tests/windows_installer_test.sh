#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the Windows installer is made from, checked on Linux, where no
# installer runs: its welcome and finish picture, the user guide as one
# HTML file, and the installer script CMake wrote (the guide beside the
# program with its Start-menu entry, NSIS's Chinese texts with a blank
# before "。" replaced). Where makensis is installed, the installer is made
# from the script with a stand-in program, as scripts/windows makes it.
# Usage: windows_installer_test.sh <source-dir> <build-dir>
# The expected NSIS lines hold "$INSTDIR" and "$(^NameDA)" literally.
# shellcheck disable=SC2016
set -euo pipefail
shopt -s inherit_errexit
source=$1
build=$2
windows=$source/packaging/windows
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The picture: the size and kind the Modern UI loads, and the one its script
# makes from the program's pictures today.
file -b "$windows/wizard.bmp" | grep -q '^PC bitmap, Windows 3.x format, 164 x 314 x 24,' \
  || fail "wizard.bmp: $(file -b "$windows/wizard.bmp")"
if command -v convert >/dev/null; then
  "$windows/make-wizard-picture" "$work/wizard.bmp"
  cmp -s "$work/wizard.bmp" "$windows/wizard.bmp" \
    || fail "wizard.bmp is not what make-wizard-picture makes; run it again"
fi

# The guide: every picture inside the page, no Markdown mark left over.
guide=$source/docs/user-guide.zh-CN.md
html=$work/guide.html
"$windows/guide-to-html" "$guide" "$html" || fail "guide-to-html failed on the guide"
pictures=$(grep -o '!\[[^]]*\]([^)]*)' "$guide" | wc -l)
((pictures > 0)) || fail "the guide shows no picture"
[ "$(grep -o '<img src="data:image/png;base64,' "$html" | wc -l)" = "$pictures" ] \
  || fail "the guide's HTML does not hold its $pictures pictures"
grep -q '<h1>Veltrane 使用说明</h1>' "$html" || fail "the guide's HTML has no title"
if grep -q -e '](' -e '^#' -e '\*\*' "$html"; then fail "Markdown marks left in the guide's HTML"; fi
# A mark the converter does not know stops it rather than reaching the reader.
for text in '| 表 | 格 |' '> 引文'; do
  printf '# 标题\n\n%s\n' "$text" >"$work/unknown.md"
  if "$windows/guide-to-html" "$work/unknown.md" "$work/unknown.html" 2>/dev/null; then
    fail "guide-to-html passed over: $text"
  fi
done
printf '# 标题\n\n![没有的图](missing.png)\n' >"$work/missing.md"
if "$windows/guide-to-html" "$work/missing.md" "$work/missing.html" 2>/dev/null; then
  fail "guide-to-html passed over a missing picture"
fi

# The installer script as CMake wrote it.
nsi=$build/packaging/windows/installer.nsi
has() { grep -qF -- "$1" "$nsi" || fail "installer.nsi lacks: $1"; }
has "!define MUI_WELCOMEFINISHPAGE_BITMAP \"$windows/wizard.bmp\""
has "!define MUI_UNWELCOMEFINISHPAGE_BITMAP \"$windows/wizard.bmp\""
has "File \"/oname=使用说明.html\" \"$build/packaging/windows/user-guide.html\""
has 'CreateShortCut "$SMPROGRAMS\${NAME}\使用说明.lnk" "$INSTDIR\使用说明.html"'
has 'Delete "$INSTDIR\使用说明.html"'
has '!define MUI_PAGE_HEADER_SUBTEXT "从本机卸载 $(^NameDA)。"'
has '!define MUI_UNCONFIRMPAGE_TEXT_TOP "此向导将从本机卸载 $(^NameDA)。$_CLICK"'
if grep -v '^[[:space:]]*;' "$nsi" | grep ' 。'; then fail "installer.nsi shows a blank before 。"; fi

if command -v makensis >/dev/null; then
  sed "s|$build/packaging/windows/user-guide.html|$html|" "$nsi" >"$work/installer.nsi"
  head -c 4096 /dev/zero >"$work/veltrane.exe"
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION=1.0 -DEXE="$work/veltrane.exe" \
    -DICON="$windows/veltrane.ico" -DSIZE_KB=4 -DOUTFILE="$work/veltrane-1.0-setup.exe" \
    "$work/installer.nsi" >"$work/makensis.log" 2>&1 \
    || { cat "$work/makensis.log" >&2; fail "makensis could not make the installer"; }
else
  echo "makensis not installed: the installer itself was not made" >&2
fi

if ((failures)); then
  echo "$failures Windows installer check(s) failed" >&2
  exit 1
fi
echo "Windows installer: picture, guide and script in order"
