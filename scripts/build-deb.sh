#!/usr/bin/env bash
# Builds the Debian package the way it is shipped: a Release build for any amd64 processor
# (-DZ210_NATIVE_ARCH=OFF), without tests and benchmarks, in build-deb/, then cpack.
# Prints the package's path. Usage: scripts/build-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DZ210_NATIVE_ARCH=OFF \
      -DZ210_BUILD_TESTS=OFF -DZ210_BUILD_BENCHMARKS=OFF
cmake --build build-deb
(cd build-deb && cpack -G DEB >/dev/null)
ls "$PWD"/build-deb/z210-bench-tools_*.deb
