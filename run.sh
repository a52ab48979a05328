#!/usr/bin/env bash
# run.sh -- installs what is missing, builds the release preset and runs the game on the demo media.
# Extra arguments go to the game. Without a display the game runs headless for a bounded
# number of frames and exits.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root="$PWD"
./tools/install-deps.sh
export CCACHE_BASEDIR="$root"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target morquist
game="$root/build/release/morquist"
cd "$root/media"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" --media "$root/media" "$@"
fi
echo "run.sh: no display found; running headless for 900 frames (the intro, the menus, the loading and play)."
echo "run.sh: for a window, run under a display, e.g.: xvfb-run -a -s \"-screen 0 1024x768x24\" ./run.sh"
exec "$game" --media "$root/media" --headless --frames 900 "$@"
