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
gallery=build/release/bin/gallery
# With a display the gallery opens in a window, with the options given.
if [ -n "${DISPLAY:-}" ]; then
  exec "$gallery" "$@"
fi
# Headless it always ends with a picture: screenshot.png unless one is named.
case " $* " in
  *" --screenshot "*) ;;
  *) set -- "$@" --screenshot screenshot.png ;;
esac
QT_QPA_PLATFORM=offscreen exec "$gallery" "$@"
