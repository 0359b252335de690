#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the AppStream validator on a metainfo file written by the build.
# AppStream 1.0 and later warn when there is no homepage, and a warning fails
# the validation; a build that names no homepage (the project's own) has
# none to give, so there that warning counts as a note. Older validators
# neither warn of it nor know its tag.
# Usage: validate_metainfo.sh <metainfo> <the build's homepage, or "">
set -euo pipefail
metainfo=$1
homepage=$2
override=()
major=$(appstreamcli --version | sed -n 's/.*version: *\([0-9]*\).*/\1/p')
if [ -z "$homepage" ] && [ "${major:-0}" -ge 1 ]; then
  override=(--override=url-homepage-missing=info)
fi
appstreamcli validate --no-net "${override[@]}" "$metainfo"
