#!/usr/bin/env bash
# Starts Z210_Metr on the simulated devices on a virtual 1920x1080 X screen and saves a PNG of the
# screen, so the window can be looked at without a display. Usage: scripts/screenshot-metr.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/Z210_Metr.png}")"
scripts/install-deps.sh xvfb x11-apps imagemagick
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Z210_Metr
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  build/app/Z210_Metr & program=$!
  sleep "${Z210_SCREENSHOT_DELAY:-3}"
  xwd -root -silent | convert xwd:- png:"$1"
  kill "$program"
  wait "$program" 2>/dev/null || true' screenshot "$out"
echo "Saved $out"
