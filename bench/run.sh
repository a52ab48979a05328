#!/usr/bin/env bash
# bench/run.sh -- builds the release preset and runs every benchmark program. Arguments go to each
# program (e.g. --benchmark_filter=CallbackList). Compare a benchmark with its baseline of the same run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
./tools/install-deps.sh
export CCACHE_BASEDIR="$root"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target morquist_bench
status=0
for program in "$root"/build/release/bench/bench_*; do
  [[ -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program" "$@" || status=1
done
exit "$status"
