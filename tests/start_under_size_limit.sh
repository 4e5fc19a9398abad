#!/usr/bin/env bash
# Under a small file size limit, in a fresh home, the real program still opens
# its window: GStreamer's registry cache cannot be written and it goes on without.
set -euo pipefail
binary=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

mkdir "$work/home"
(
  ulimit -f 16 # KiB: far below the registry cache
  HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" exec "$binary"
) 2>"$work/stderr" &
app=$!
for _ in $(seq 200); do
  kill -0 "$app" 2>/dev/null || {
    wait "$app" && status=0 || status=$?
    echo "FAIL: ended before its window opened, status $status"; cat "$work/stderr"; exit 1
  }
  if xdotool search --onlyvisible --name 'Tarnwick Audio Player' >/dev/null 2>&1; then
    sleep 0.5
    kill -0 "$app" 2>/dev/null || { echo "FAIL: ended after its window opened"; exit 1; }
    leftovers=$(find "$work/home" -type f)
    [ -z "$leftovers" ] || { echo "FAIL: files left behind:"; ls -l $leftovers; exit 1; }
    echo "window open under the limit, nothing left in the home"
    exit 0
  fi
  sleep 0.1
done
echo "FAIL: no window within 20 s"
exit 1
