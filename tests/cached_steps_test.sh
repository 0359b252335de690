#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's cached steps are marked done only once they have
# succeeded: the Qt source, the Windows Qt and GoogleTest for Windows, run
# against stand-ins for apt-get, dpkg-source and cmake that fail on demand
# (first on PATH), in an empty cache folder. A failure stops the step with
# the failing command's own message and leaves no stamp, and the next run
# does the step again.
# Usage: cached_steps_test.sh <source-dir> <work-dir>
set -euo pipefail
source=$1 work=$2/cached-steps
rm -rf "$work" && mkdir -p "$work/bin"
export VELTRANE_CACHE=$work/cache PATH=$work/bin:$PATH
fails=0
fail() { echo "FAILED: $*" >&2; fails=1; }

# Each stand-in logs its call and fails while a file of its name is in
# $work/fail.
stub() {
  cat >"$work/bin/$1" <<STUB
#!/usr/bin/env bash
echo "$1 \$*" >>"$work/calls"
$2
STUB
  chmod +x "$work/bin/$1"
}
stub dpkg-query 'echo "6.8.2+dfsg-9"'
stub apt-get "if [ -e $work/fail/apt-get ]; then echo \"E: You must put some 'deb-src' URIs in your sources.list\" >&2; exit 100; fi
touch qt6-base_6.8.2+dfsg-9.dsc"
# shellcheck disable=SC2016  # the stand-in's own $3, expanded when it runs
stub dpkg-source 'mkdir -p "$3/cmake"'
stub cmake "case \$1 in
  --build) if [ -e $work/fail/cmake-build ]; then echo 'ninja: build stopped: interrupted by user.' >&2; exit 130; fi ;;
  --install) prefix=\$(sed -n 's/^prefix=//p' \"\$2/prefix\"); mkdir -p \"\$prefix/lib\" ;;
  *) while ((\$#)); do
       case \$1 in -B) build=\$2 ;; -DCMAKE_INSTALL_PREFIX=*) prefix=\${1#*=} ;; esac
       shift
     done
     mkdir -p \"\$build\" && echo \"prefix=\$prefix\" >\"\$build/prefix\" ;;
esac"
mkdir -p "$work/fail"
run() { : >"$work/calls"; "$@" >"$work/out" 2>"$work/err"; }
called() { grep -q "^$1" "$work/calls"; }
stamps() { find "$VELTRANE_CACHE" -name .fetched -o -name .veltrane-complete | sort; }

# ---- The Windows Qt: a source fetch that fails.
touch "$work/fail/apt-get"
if run "$source/scripts/lib/windows-qt"; then fail "windows-qt succeeded although apt-get failed"; fi
grep -q "E: You must put some 'deb-src' URIs" "$work/err" || fail "apt-get's own message was not shown: $(cat "$work/err")"
[ -z "$(stamps)" ] || fail "a failed fetch left a stamp: $(stamps)"
called cmake && fail "the Qt build started without its source"

# ---- The fetch works, the build is interrupted.
rm "$work/fail/apt-get"
touch "$work/fail/cmake-build"
if run "$source/scripts/lib/windows-qt"; then fail "windows-qt succeeded although its build was interrupted"; fi
called apt-get || fail "the source was not fetched again after a failed fetch"
grep -q 'interrupted by user' "$work/err" || fail "the build's own message was not shown: $(cat "$work/err")"
stamps | grep -q '/qtbase\|veltrane-complete' && fail "an interrupted build was stamped: $(stamps)"
stamps | grep -q '\.fetched$' || fail "the fetched source was not stamped"

# ---- Built again on the next run, from the source already fetched.
rm "$work/fail/cmake-build"
run "$source/scripts/lib/windows-qt" || fail "windows-qt failed: $(cat "$work/err")"
called apt-get && fail "the source was fetched again although it was there"
called "cmake --build" || fail "the interrupted build was not taken up again"
prefix=$(cat "$work/out")
[ -f "$prefix/.veltrane-complete" ] || fail "the built Qt was not stamped (prefix \"$prefix\")"

# ---- And once stamped, left alone.
run "$source/scripts/lib/windows-qt" || fail "windows-qt failed on a built Qt: $(cat "$work/err")"
if grep -qv '^dpkg-query' "$work/calls"; then fail "a built Qt was built again: $(cat "$work/calls")"; fi

# ---- GoogleTest for Windows: interrupted, then built again.
touch "$work/fail/cmake-build"
if run "$source/scripts/lib/windows-gtest" "$work/gtest-build"; then fail "windows-gtest succeeded although its build was interrupted"; fi
stamps | grep -q googletest && fail "an interrupted GoogleTest build was stamped"
rm "$work/fail/cmake-build"
run "$source/scripts/lib/windows-gtest" "$work/gtest-build" || fail "windows-gtest failed: $(cat "$work/err")"
called "cmake --build" || fail "GoogleTest was not built again"
stamps | grep -q googletest || fail "the built GoogleTest was not stamped"

exit "$fails"
