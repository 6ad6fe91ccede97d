#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts Z210_Metr on the simulated devices.
# Z210_Metr is a window: without a desktop session (no X11 or Wayland display) it says so and
# points to the screenshot script instead of starting.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
run-metr.sh: Z210_Metr is a window and needs a desktop session (an X11 or Wayland display:
DISPLAY or WAYLAND_DISPLAY is not set). Start it from a desktop, or over ssh -X.
To look at the window without a display, save a picture of it from a virtual screen:
  scripts/screenshot-metr.sh [OUT.png]
TEXT
  exit 1
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Z210_Metr Z210_Clock Z210_Measure
exec build/app/Z210_Metr
