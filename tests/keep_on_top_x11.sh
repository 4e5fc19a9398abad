#!/usr/bin/env bash
# Keep On Top on a real X server with a window manager: Ctrl+K sets and clears
# _NET_WM_STATE_ABOVE on the same X window, which keeps its place and size and
# stays the active window. Usage: keep_on_top_x11.sh PROGRAM (the player, or
# the test build's keep_on_top_window).
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

openbox --config-file /dev/null >/dev/null 2>&1 &
wm=$!
# The manager names the window as its own before it lists what it supports;
# activating a window needs the list, so wait for that (long: a loaded machine).
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
for _ in $(seq 200); do wm_ready && break; sleep 0.1; done
wm_ready || { echo "FAIL: the window manager did not start"; exit 1; }

"$program" &
app=$!
window=''
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || { echo "FAIL: $program ended before showing its window"; exit 1; }
  window=$(xdotool search --onlyvisible --name 'Tarnwick Audio Player' 2>/dev/null | head -n1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window named Tarnwick Audio Player"; exit 1; }
xdotool windowactivate --sync "$window"

above() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
geometry() { xdotool getwindowgeometry "$window" | tail -n +2; }
# Waits for the window manager to reflect a press; fails if it never does.
await() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
fail() { echo "FAIL: $*"; exit 1; }
press() { xdotool key --window "$window" ctrl+k; }
check_place() {
  [ "$(geometry)" = "$before" ] || fail "$1: geometry changed from [$before] to [$(geometry)]"
  [ "$(xdotool getactivewindow)" = "$window" ] || fail "$1: the window is not the active one"
}

before=$(geometry)
above && fail "held on top before any press"

press
await above || fail "first press: _NET_WM_STATE has no _NET_WM_STATE_ABOVE"
check_place "first press"

press
await eval '! above' || fail "second press: _NET_WM_STATE_ABOVE is still set"
check_place "second press"

echo "kept on top and released in place"
