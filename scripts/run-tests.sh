#!/bin/sh
# Builds everything and runs every test suite headless.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="${KX_JOBS:-$(nproc)}"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset debug -j "$jobs" --no-tests=error
