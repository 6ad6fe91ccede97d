#!/usr/bin/env bash
# Installs what is missing, builds Z210_Metr and starts it on the simulated devices.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Z210_Metr
exec build/app/Z210_Metr
