#!/usr/bin/env bash
# Files dragged from another program (XDND, on a real X server) and dropped on
# the real player's playlist: taken as a copy or a link, never a move; added in
# the order dropped, a folder's audio files with them, a name's bytes kept; what
# is not local is told in one message box; nothing starts to play.
# Usage: playlist_drop_real_program.sh PLAYER DRAG_SOURCE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
drag_source=$2
start_bus bus

music=$work/music
latin1=$'\xe9t\xe9.wav'
cd "$music"
sine_wav a.wav 440 120
sine_wav "$latin1" 440 120
sine_mp3 b.mp3 1000 1
mkdir folder
for name in Zed.mp3 alpha.mp3; do cp b.mp3 "folder/$name"; done
sine_encoded folder/c.ogg 440 1
sine_encoded d.opus 440 1
sine_encoded e.m4a 440 1
sine_encoded f.flac 440 1
echo notes >folder/notes.txt
start_player

# Where the playlist's middle is on the screen: the window is laid out in twips
# (6720 by 4644 below the menu bar), the list at 0, 1440, 4995 wide, 1584 high.
eval "$(xdotool getwindowgeometry --shell "$window")"
pixels() { awk -v twips="$1" -v width="$WIDTH" 'BEGIN { printf "%d", twips * width / 6720 }'; }
list_x=$((X + $(pixels 2497)))
list_y=$((Y + HEIGHT - $(pixels 4644) + $(pixels 2232)))

# drag TOLD ACTIONS URI...: drags the URIs from a window of their own onto the
# playlist offering the ACTIONS, and drops them there; the source must be told
# that the drop was taken as TOLD ("ignore": refused).
drag() {
  local told=$1 source source_window step dropped X Y WIDTH HEIGHT SCREEN WINDOW
  shift
  "$drag_source" "$@" >"$work/drag.out" 2>>"$work/player.err" &
  source=$!
  started+=("$source")
  await 300 shows "$source" '^Drag source$' || fail "the drag source showed no window"
  source_window=$(window_of "$source" '^Drag source$')
  xdotool windowmove --sync "$source_window" 800 100
  eval "$(xdotool getwindowgeometry --shell "$source_window")"
  xdotool mousemove --sync $((X + 100)) $((Y + 100))
  xdotool mousedown 1
  # In steps, as a hand moves: the source asks each window it crosses.
  for step in $(seq 20); do
    xdotool mousemove $((X + 100 + (list_x - X - 100) * step / 20)) $((Y + 100 + (list_y - Y - 100) * step / 20))
    sleep 0.05
  done
  # A taken drag is told to the source before the drop; a refused one is not
  # told at all, so the pointer rests on the list a while first.
  if [ "$told" != ignore ]; then
    await 300 grep -q "^over $told\$" "$work/drag.out" || fail "the playlist did not answer $told to $1"
  else
    sleep 1.5
  fi
  xdotool mouseup 1
  await 300 grep -q '^done ' "$work/drag.out" || fail "the drag offering $1 did not end"
  dropped=$(sed -n 's/^done //p' "$work/drag.out")
  [ "$dropped" = "$told" ] || fail "a drop offering $1 was taken as $dropped, not $told"
  kill "$source"
}

# Proposing Copy, with a folder and a name that is not UTF-8; a web address is refused.
drag copy copy "$(file_uri "$music/a.wav")" "$(file_uri "$music/folder")" http://example.org/x.mp3 \
  "$(file_uri "$music/$latin1")" "$(file_uri "$music/d.opus")" "$(file_uri "$music/e.m4a")"
close_error_box
expect_list "$music/a.wav" "$music/folder/alpha.mp3" "$music/folder/c.ogg" "$music/folder/Zed.mp3" \
  "$music/$latin1" "$music/d.opus" "$music/e.m4a"
grep -qx 'tarnwick: not added: http://example.org/x.mp3: it is not a file on this computer' "$work/player.err" ||
  fail "the web address was not told on standard error"
[ "$(playback_status)" = Stopped ] || fail "a drop started to play: $(playback_status)"

# Move alone is refused; Move proposed with Copy offered is taken as a copy;
# Link is taken as offered. Each adds after what was there.
# offered actions | what the source is told | entries the drop adds
while IFS='|' read -r actions told added; do
  before=()
  [ -f "$work/expected.mlt" ] && mapfile -t before < <(tr -d '\r' <"$work/expected.mlt")
  drag "$told" "$actions" "$(file_uri "$music/$added")"
  if [ "$told" = ignore ]; then added=''; fi
  expect_list "${before[@]}" ${added:+"$music/$added"}
  [ "$(playback_status)" = Stopped ] || fail "a drop offering $actions started to play"
done <<'CASES'
move|ignore|b.mp3
move+copy|copy|b.mp3
link|link|a.wav
copy|copy|f.flac
CASES
echo "ok: drops were added in order as copies or links, moves refused, and nothing played"
