#!/usr/bin/env bash
# fuzz.sh NAME SECONDS -- builds the fuzz preset (clang, libFuzzer) and runs fuzz_NAME that long.
# New inputs go to build/fuzz/corpus/NAME; a failing input is written to build/fuzz/artifacts/NAME/
# and belongs in tests/corpus/NAME/ once fixed, where every ./test.sh run replays it.
# Several may run at once: they take turns at the build, of MORQUIST_JOBS jobs (4 unless set: the
# machine is shared). Leak detection is on, with the suppressions the tests use (outside libraries
# only).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
name="${1:?usage: tools/fuzz.sh NAME SECONDS}"
seconds="${2:-60}"
jobs="${MORQUIST_JOBS:-4}"
./tools/install-deps.sh
export CCACHE_BASEDIR="$PWD"
mkdir -p build/fuzz
(
  flock 9
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target "fuzz_${name}"
) 9>build/fuzz/.fuzz-build.lock
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work="build/fuzz/corpus/${name}"
artifacts="build/fuzz/artifacts/${name}/"
mkdir -p "$work" "$artifacts" "tests/corpus/${name}"
if ! "./build/fuzz/tests/fuzz/fuzz_${name}" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
    "$work" "tests/corpus/${name}"; then
  echo "fuzz_${name} found a failing input in ${artifacts}: fix it, then copy it to tests/corpus/${name}/" >&2
  exit 1
fi
