#!/bin/sh
# Regenerates the README's pictures: one PNG per gallery page and one of the
# demo, rendered headless into docs/images/.  Run it again whenever the
# controls change how they look.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="${KX_JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target gallery demo
export QT_QPA_PLATFORM=offscreen
mkdir -p docs/images
# A file name from a caption: "Task panes" becomes "task-panes".
slug() { printf '%s' "$1" | tr 'A-Z ' 'a-z-' | tr -cd 'a-z0-9-'; }
build/release/bin/gallery --list-pages | while IFS= read -r page; do
  out="docs/images/gallery-$(slug "$page").png"
  # A second of the manual clock lets the timed pages move.
  build/release/bin/gallery --page "$page" --settle 1000 --screenshot "$out" >/dev/null
  echo "wrote $out"
done
build/release/bin/demo --screenshot docs/images/demo.png >/dev/null
echo "wrote docs/images/demo.png"
