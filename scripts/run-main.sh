#!/bin/sh
# Builds the library and runs the main program, the gallery.  With a display it opens a real window; without one it
# renders headless and writes a screenshot (default: screenshot.png).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="${KX_JOBS:-$(nproc)}"
cmake --preset release >/dev/null
# Only the gallery and what it links: a first run stays short.
cmake --build --preset release -j "$jobs" --target gallery
for program in gallery; do
  if [ -x "build/release/bin/$program" ]; then
    if [ -n "${DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
      exec "build/release/bin/$program"
    fi
    if [ "$#" -eq 0 ]; then set -- --screenshot screenshot.png; fi
    QT_QPA_PLATFORM=offscreen exec "build/release/bin/$program" "$@"
  fi
done
echo "built everything; no demo program exists yet"
