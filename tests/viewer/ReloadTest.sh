#!/bin/sh
# kxview --reload in a window: an edit of the form file is read again, a
# broken edit is reported with its line and leaves the viewer running, and
# the viewer writes nothing to the file.  Run under a display server.
#   ReloadTest.sh KXVIEW FORM
set -u
viewer=$1
tmp=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
cp "$2" "$tmp/form.dfm"
"$viewer" "$tmp/form.dfm" --reload >"$tmp/out" 2>"$tmp/err" &
pid=$!

# Waits up to 5 s for standard error to hold $1.
wait_for() {
  for _ in $(seq 50); do
    grep -q "$1" "$tmp/err" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the viewer ended early"; cat "$tmp/err"; exit 1; }
    sleep 0.1
  done
  echo "no \"$1\" on standard error:"; cat "$tmp/err"; exit 1
}

sleep 1
sed "s/Caption = 'Hello'/Caption = 'Edited'/" "$2" >"$tmp/form.dfm"
wait_for "read again"
sed "s/Caption = 'Hello'/Caption = 'Broken/" "$2" >"$tmp/form.dfm"
cp "$tmp/form.dfm" "$tmp/expected.dfm"
wait_for "Unterminated string at line"
kill -0 "$pid" 2>/dev/null || { echo "a broken edit ended the viewer"; exit 1; }
cmp -s "$tmp/form.dfm" "$tmp/expected.dfm" || { echo "the viewer changed the form file"; exit 1; }
echo "reloaded"
