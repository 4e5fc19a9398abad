#!/usr/bin/env bash
# The real player saves its list onto a share whose writes stall_fs slows or
# holds, and is left at once after: by Exit (Ctrl+X), the window's close or
# SIGTERM. A save slowed, but well within the wait on the way out, is written
# before the process ends; one held past that wait is left, the process ends
# all the same and the old list stays whole.
# Usage: saves_on_leaving_real_program.sh PLAYER STALL_FS CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stalled_share.sh"
stall_fs=$(realpath "$2") close_window=$(realpath "$3")
start_bus bus

music=$work/music shared=$work/shared mount=$work/mount
# Installed under $work, the player saves into the user's data folder: here the share.
mkdir -p "$work/share/applications"
touch "$work/share/applications/example.brindlecode.Tarnwick.desktop"
lists="$shared/Tarnwick Audio Player"
mkdir -p "$lists" "$mount" "$work/control"
sine_wav "$music/a.wav" 440 120
sine_wav "$music/b.wav" 660 120
printf '%s\r\n' "$music/a.wav" "$music/b.wav" >"$work/saved.mlt"
printf '%s\r\n' "$music/old.wav" >"$work/old.mlt"

start_stalled_share "$stall_fs" "$shared" "$mount" -o rw
export XDG_DATA_HOME=$mount


# Save List (Ctrl+T) as NAME; returns once its write is held.
save_held() {
  ask_save_list "$1"
  await 300 share_held || fail "Save List wrote nothing onto the share"
}

cd "$music"
# way status mode file: the save's write slowed (slow_2000: by 2 s, well
# within the wait on the way out) or held (stall), then the way out; the list
# is then the one saved or the old one.
while read -r way status mode file; do
  cp "$work/old.mlt" "$lists/kept.mlt"
  start_player "$music/a.wav" "$music/b.wav"
  expect_playing "$(file_uri "$music/a.wav")"
  mount_command "${mode/_/ }"
  save_held kept
  case $way in
    exit) press "$window" ctrl+x ;;
    close) "$close_window" "$window" ;;
    sigterm) kill -TERM "$player" ;;
  esac
  ends_with "$status" "$player"
  mount_command go
  cmp -s "$work/$file.mlt" "$lists/kept.mlt" || {
    echo "expected:"; od -c "$work/$file.mlt"
    echo "on the share:"; od -c "$lists/kept.mlt"
    fail "after Save List, then $way with the save's write $mode, the list is not the $file one"
  }
done <<WAYS
exit 0 slow_2000 saved
close 0 slow_2000 saved
sigterm 143 slow_2000 saved
exit 0 stall old
close 0 stall old
WAYS
echo "ok: a save asked for before the way out was written, and one held past its wait left the old list whole"
