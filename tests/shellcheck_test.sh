#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every shell script of the tree passes shellcheck, following what each one
# sources; an exception is explained where it stands, as a directive.
# Usage: shellcheck_test.sh <source-dir>
set -euo pipefail
cd "$1"
command -v shellcheck >/dev/null || { echo "shellcheck is not installed (scripts/setup installs it)" >&2; exit 1; }
scripts=()
while IFS= read -r -d '' file; do
  # A script by its first lines: a shell's "#!" line, or a sourced part's
  # "shellcheck shell=" directive.
  if head -n 3 "$file" | grep -qE '^#!.*\b(ba)?sh\b|^# shellcheck shell='; then scripts+=("$file"); fi
done < <(find scripts .ci tests packaging ui/resources -type f -print0)
((${#scripts[@]} > 20)) || { echo "found only ${#scripts[@]} scripts: ${scripts[*]}" >&2; exit 1; }
echo "checking ${#scripts[@]} scripts"
shellcheck -x "${scripts[@]}"
