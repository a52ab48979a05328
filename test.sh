#!/usr/bin/env bash
# test.sh -- installs what is missing, builds the dev preset (sanitizers) and runs every test: each on
# its own, and each test program whole in a shuffled order.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/install-deps.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
jobs="$(nproc)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs" --timeout 600
