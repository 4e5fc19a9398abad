#!/usr/bin/env bash
# Without GStreamer's playbin the real program tells why in a message box and
# ends with a failure status once the box is closed.
set -euo pipefail
binary=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

mkdir "$work/no-plugins"
GST_PLUGIN_SYSTEM_PATH_1_0="$work/no-plugins" GST_PLUGIN_PATH_1_0="$work/no-plugins" \
  GST_REGISTRY_1_0="$work/registry.bin" "$binary" 2>"$work/stderr" &
app=$!
box=''
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || { echo "FAIL: ended without a message box"; cat "$work/stderr"; exit 1; }
  box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n1) || true
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { echo "FAIL: no message box titled Error"; exit 1; }
xdotool search --onlyvisible --name 'Tarnwick Audio Player' >/dev/null 2>&1 && { echo "FAIL: the main window is shown"; exit 1; }
grep -q "playbin is not installed" "$work/stderr" || { echo "FAIL: reason not told:"; cat "$work/stderr"; exit 1; }

sleep 0.5 # let the box settle before giving it the keyboard
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do
  if ! kill -0 "$app" 2>/dev/null; then
    wait "$app" && status=0 || status=$?
    app=''
    [ "$status" -ne 0 ] || { echo "FAIL: exit status 0"; exit 1; }
    echo "told and ended with status $status"
    exit 0
  fi
  sleep 0.1
done
echo "FAIL: still running 5 s after the box was closed"
exit 1
