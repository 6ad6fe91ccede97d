#!/usr/bin/env bash
# Installs what is missing, builds the three programs and starts Z210_Metr on the simulated devices.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Z210_Metr Z210_Clock Z210_Measure
exec build/app/Z210_Metr
