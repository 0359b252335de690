#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source, build and script file of the tree says its licence in its
# first lines (after a "#!" line), so that a file copied out of the tree
# still carries it. Lists the files that do not.
# Usage: licence_lines_test.sh <source-dir>
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIPPED: not a git checkout, so there is no list of the tree's files"
  exit 0
fi
missing=0
while IFS= read -r file; do
  case $file in
    docs/* | fuzz/corpus/*) continue ;;
    *.cpp | *.h | *.rc | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.nsi | *.sh) ;;
    scripts/* | .ci/run | packaging/windows/wine-run | ui/resources/make-pictures) ;;
    *) continue ;;
  esac
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "no licence line: $file"
    missing=1
  fi
done < <(git ls-files)
exit "$missing"
