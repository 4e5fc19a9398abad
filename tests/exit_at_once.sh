#!/usr/bin/env bash
# Ctrl+X in the real program ends its process at once, with success.
set -euo pipefail
binary=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

"$binary" &
app=$!
xdotool search --sync --onlyvisible --name 'Tarnwick Audio Player' >/dev/null
sleep 0.5 # let the window settle before giving it the keyboard
window=$(xdotool search --onlyvisible --name 'Tarnwick Audio Player' | tail -n1)
xdotool windowfocus --sync "$window"
xdotool key ctrl+x
for _ in $(seq 50); do
  if ! kill -0 "$app" 2>/dev/null; then
    wait "$app" && status=0 || status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
    echo "ended at once"
    exit 0
  fi
  sleep 0.1
done
echo "still running 5 s after Ctrl+X"
exit 1
