#!/usr/bin/env bash
# Starts the real program under a virtual X server on a fresh database: the splash comes
# up, then the getting-started screen. A second start ends at once with status 0 and
# leaves exactly one instance running.
# Usage: startup_test.sh PATH/TO/tobrin   (needs Xvfb and xwininfo)
set -euo pipefail

tobrin="$(realpath "$1")"
work="$(mktemp -d)"
database="$work/db"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb

# A virtual X server on a display number it picks itself (no race with other tests).
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pid=
trap 'kill $pid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
[[ "$DISPLAY" != ":" ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

# The id of the top-level window whose title starts with $1 and that is on screen.
viewable_window() {
  local id
  for id in $(xwininfo -root -tree | awk -v t="\"$1" 'index($0, t) { print $1 }'); do
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

wait_for_window() {
  for _ in $(seq 1 150); do
    viewable_window "$1" >/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { echo "tobrin ended early"; return 1; }
    sleep 0.2
  done
  echo "window \"$1\" did not appear"; xwininfo -root -tree | grep '"' || true
  return 1
}

"$tobrin" --database "$database" &
pid=$!

wait_for_window "Tobrin"
wait_for_window "Getting Started"
[[ -f "$database/dogdef.DBF" ]] || { echo "no database was created in $database"; exit 1; }

status=0
timeout 20 "$tobrin" --database "$database" || status=$?
[[ $status -eq 0 ]] || { echo "second start ended with status $status"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the running instance ended"; exit 1; }
instances=$(pgrep -c -f -- "^$tobrin --database $database\$" || true)
[[ "$instances" == 1 ]] || { echo "expected one instance, found $instances"; exit 1; }
viewable_window "Getting Started" >/dev/null || { echo "the running instance lost its window"; exit 1; }
echo "startup ok"
