#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Without debug information (the benchmarks keep theirs): here it would only cost build time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZ210_BUILD_TESTS=ON -DZ210_BUILD_BENCHMARKS=ON \
      -DZ210_DEBUG_INFO=OFF
cmake --build build
# Four tests per core: most of them wait on the simulated devices' real pace, not on the processor.
ctest --test-dir build --output-on-failure -j "$(( $(nproc) * 4 ))"
