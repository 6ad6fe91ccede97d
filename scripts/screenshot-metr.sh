#!/usr/bin/env bash
# Starts Z210_Metr on the simulated devices on a virtual X screen (1920x1080, or the WIDTHxHEIGHT of
# Z210_SCREENSHOT_SIZE, for example 1280x768) and saves a PNG of the screen, so the window can be
# looked at without a display. Usage: scripts/screenshot-metr.sh [OUT.png]
# With Z210_SCREENSHOT_PAGE set to a tab's text (for example "Генератор") it saves that page of the
# window instead, loaded from a fresh default settings file (the test tool metr_page_grab). With
# Z210_SCREENSHOT_RUN=1 it loads tests/gui/screenshot_run.ini instead (all 32 inputs, the generator
# playing on DAC 1 and 2), presses the start button and saves the page once a record is shown; the
# «Графики» page once it holds Z210_SCREENSHOT_RECORDS records (default 20). With
# Z210_SCREENSHOT_STOP=1 as well it then stops the run and saves OUT-stopped.png (the last values,
# dimmed), then sets the range Z210_SCREENSHOT_RANGE (CH=VOLTS, default 5=10: input 5, on 0.2 V and
# over its range in that set-up, to 10 V) and saves OUT-range.png (that input cleared).
# Z210_SCREENSHOT_HIDE=2,5,9 clears those inputs in the «Графики» channel chooser; with
# Z210_SCREENSHOT_FIGURE=FIG.png the charts' figures are saved too (FIG_тренд.png, FIG_спектр.png).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/Z210_Metr.png}")"
page="${Z210_SCREENSHOT_PAGE:-}"
size="${Z210_SCREENSHOT_SIZE:-1920x1080}"
if ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "Z210_SCREENSHOT_SIZE: WIDTHxHEIGHT expected, for example 1280x768, not '$size'" >&2
  exit 2
fi
run=()
if [ "${Z210_SCREENSHOT_RUN:-0}" = 1 ]; then
  page="${page:-Мультиметр}"
  run=(--settings tests/gui/screenshot_run.ini --run --records "${Z210_SCREENSHOT_RECORDS:-20}")
  if [ "${Z210_SCREENSHOT_STOP:-0}" = 1 ]; then
    run+=(--stopped "${out%.png}-stopped.png" --range "${Z210_SCREENSHOT_RANGE:-5=10}" "${out%.png}-range.png")
  fi
fi
extra=()
[ -n "${Z210_SCREENSHOT_SIZE:-}" ] && extra+=(--size "$size")
[ -n "${Z210_SCREENSHOT_HIDE:-}" ] && extra+=(--hide "$Z210_SCREENSHOT_HIDE")
[ -n "${Z210_SCREENSHOT_FIGURE:-}" ] && extra+=(--figure "$(realpath -m "$Z210_SCREENSHOT_FIGURE")")
scripts/install-deps.sh xvfb x11-apps imagemagick
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$(dirname "$out")"
if [ -n "$page" ]; then
  cmake --build build --target metr_page_grab
  xvfb-run -a -s "-screen 0 ${size}x24" build/tests/gui/metr_page_grab "$out" "$page" "${extra[@]}" "${run[@]}"
  echo "Saved $out"
  if [ "${Z210_SCREENSHOT_STOP:-0}" = 1 ] && [ "${Z210_SCREENSHOT_RUN:-0}" = 1 ]; then
    echo "Saved ${out%.png}-stopped.png and ${out%.png}-range.png"
  fi
  exit 0
fi
cmake --build build --target Z210_Metr
xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
  build/app/Z210_Metr & program=$!
  sleep "${Z210_SCREENSHOT_DELAY:-3}"
  xwd -root -silent | convert xwd:- png:"$1"
  kill "$program"
  wait "$program" 2>/dev/null || true' screenshot "$out"
echo "Saved $out"
