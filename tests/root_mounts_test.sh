#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Making, remaking and removing the Debian 13 root never removes anything
# outside it, whatever is still mounted inside: the host's /proc, /sys, /dev
# and /tmp, the checkout and the cache folder. Runs scripts/lib/debian13-root
# (a copy, with a checkout and a cache folder of its own that hold marker
# files) against stand-ins for mmdebstrap and chroot that fail on demand, in
# a mount namespace of its own, so that nothing it mounts outlives it. Also:
# a root whose making failed is not stamped, and is made again.
# Usage: root_mounts_test.sh <source-dir> <work-dir>
set -euo pipefail
source=$1 work=$2/root-mounts
if [ "$(id -u)" -ne 0 ]; then echo "SKIPPED: needs root, to mount"; exit 0; fi
if [ "${VELTRANE_IN_MOUNT_NAMESPACE:-}" != 1 ]; then
  if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIPPED: cannot make a mount namespace here"
    exit 0
  fi
  VELTRANE_IN_MOUNT_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

rm -rf "$work" && mkdir -p "$work/bin" "$work/fail" "$work/checkout/scripts/lib" "$work/cache"
cp "$source"/scripts/lib/{common,mounts,debian13-root,install-missing} "$work/checkout/scripts/lib/"
echo keep >"$work/checkout/marker"
echo keep >"$work/cache/marker"
host_marker=$(mktemp /tmp/veltrane-root-test.XXXXXX)
trap 'rm -f "$host_marker"' EXIT
export VELTRANE_CACHE=$work/cache PATH=$work/bin:$PATH
script=$work/checkout/scripts/lib/debian13-root
fails=0
fail() { echo "FAILED: $*" >&2; fails=1; }

stub() {
  cat >"$work/bin/$1" <<STUB
#!/usr/bin/env bash
echo "$1 \$*" >>"$work/calls"
if [ -e "$work/fail/$1" ]; then echo "$1: failed on purpose" >&2; exit 1; fi
$2
STUB
  chmod +x "$work/bin/$1"
}
stub dpkg-query 'echo "install ok installed"'
# mmdebstrap ... trixie <root> <sources...>: a root with its sources list.
# shellcheck disable=SC2016  # the stand-in's own variables, expanded when it runs
stub mmdebstrap 'for a; do case $a in /*) target=$a ;; esac; done
mkdir -p "$target/etc/apt/sources.list.d" && echo "deb http://deb.example trixie main" >"$target/etc/apt/sources.list"'
stub chroot ''
run() { : >"$work/calls"; "$@" >"$work/out" 2>"$work/err"; }
outside_intact() {
  local what
  for what in "$work/checkout/marker" "$work/cache/marker" "$host_marker" /dev/null /proc/self/status \
      /sys/kernel "$source/scripts/lib/debian13-root"; do
    [ -e "$what" ] || { fail "$1 removed $what"; return; }
  done
}
roots() { find "$work/cache" -maxdepth 1 -name 'debian13-*'; }
mounted() { awk -v w="$work/" 'index($5, w) == 1 { print $5 }' /proc/self/mountinfo; }

# ---- mmdebstrap fails: no stamp.
touch "$work/fail/mmdebstrap"
if run "$script" path; then fail "a failed mmdebstrap passed"; fi
grep -q 'mmdebstrap: failed on purpose' "$work/err" || fail "mmdebstrap's own message was not shown: $(cat "$work/err")"
[ -z "$(find "$work/cache" -maxdepth 2 -name .complete)" ] || fail "a failed root was stamped"

# ---- The root is made, with everything mounted in it, but fetching its
# package indexes fails: no stamp, and the mounts stay.
rm "$work/fail/mmdebstrap"
touch "$work/fail/chroot"
if run "$script" path; then fail "a failed apt-get update inside the root passed"; fi
[ -z "$(find "$work/cache" -maxdepth 2 -name .complete)" ] || fail "a root whose indexes were not fetched was stamped"
grep -q '^chroot .* apt-get update' "$work/calls" || fail "the new root's indexes were never fetched: $(cat "$work/calls")"
[ "$(mounted | wc -l)" -ge 6 ] || fail "expected the root's six mounts, found: $(mounted)"

# ---- Remade over a half-made root that still has everything mounted.
rm "$work/fail/chroot"
run "$script" path || fail "remaking the root failed: $(cat "$work/err")"
outside_intact "remaking a root"
grep -q '^mmdebstrap' "$work/calls" || fail "a root that was never stamped was not made again"
root=$(cat "$work/out")
[ -f "$(dirname "$root")/.complete" ] || fail "a root made through was not stamped"
run "$script" path || fail "a made root failed: $(cat "$work/err")"
grep -q '^mmdebstrap' "$work/calls" && fail "a stamped root was made again"

# ---- A checkout removed and made again at the same place (a new clone) is
# what the root shows next time, not the removed one its old bind held.
mv "$work/checkout" "$work/checkout.old"
cp -a "$work/checkout.old" "$work/checkout"
rm -rf "$work/checkout.old"
echo new >"$work/checkout/new-clone"
run "$script" path || fail "a root over a new clone failed: $(cat "$work/err")"
[ -f "$root$work/checkout/new-clone" ] || fail "the root still shows the removed checkout"

# ---- Removal refuses while a mount cannot be let go of, and removes nothing.
stub umount 'exit 0'
if run "$script" remove; then fail "removing a root with mounts left under it passed"; fi
grep -q 'not removing' "$work/err" || fail "no word of the refusal: $(cat "$work/err")"
[ -n "$(roots)" ] || fail "the root was removed although mounts were left under it"
outside_intact "a refused removal"
rm "$work/bin/umount"

# ---- Removed with everything still mounted inside.
run "$script" remove || fail "removing the root failed: $(cat "$work/err")"
outside_intact "removing a root"
[ -z "$(roots)" ] || fail "the root is still there: $(roots)"
[ -z "$(mounted)" ] || fail "mounts left after the removal: $(mounted)"

exit "$fails"
