#!/usr/bin/env bash
# The real player while a read of its files is held (a share that hangs, made
# by stall_fs): a Load Playlist held keeps the files a second start hands in
# behind the playlist's entries, and the window's close, Exit (Ctrl+X) and
# SIGTERM each take the window and the names on the session bus away at once,
# even while the held read ignores the signal that ends the process (a thread
# in it keeps the process from ending until the read returns), so that the
# next start is a player of its own at once; then it ends.
# Usage: held_reads_real_program.sh PLAYER STALL_FS CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stalled_share.sh"
stall_fs=$(realpath "$2") close_window=$(realpath "$3")
start_bus bus

music=$work/music shared=$work/shared mount=$work/mount
mkdir -p "$shared" "$mount" "$work/control"
sine_wav "$music/a.wav" 440 120
sine_wav "$music/b.wav" 660 120
sine_wav "$shared/held.wav" 1000 120
printf '%s\r\n' "$music/b.wav" "$music/a.wav" >"$shared/list.mlt"

start_stalled_share "$stall_fs" "$shared" "$mount"

holds_id() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
# While the read is still held (it is held until the test lets it go), no
# window of the player shows and its names on the bus are free. The bound is
# only there to end the test; a loaded machine may take seconds.
expect_withdrawn() { # what was done
  await 300 shows_none "$player" '^Tarnwick Audio Player' || fail "the window still shows 30 s after $1"
  await 300 eval '! holds_id example.brindlecode.Tarnwick && ! holds_id org.mpris.MediaPlayer2.tarnwick' ||
    fail "the names on the bus are still held 30 s after $1"
}

# Ctrl+O, the list's name typed; returns once its read is held.
load_held_list() { # stall|hang
  mount_command "$1"
  press "$window" ctrl+o
  await 300 shows "$player" '^Load Playlist$' || fail "Ctrl+O showed no Load Playlist dialog"
  local dialog; dialog=$(window_of "$player" '^Load Playlist$')
  activate "$dialog"
  xdotool type --clearmodifiers --delay 20 "$mount/list.mlt"
  press "$dialog" Return
  await 300 share_held || fail "the list was not read"
}

cd "$music"
start_player
load_held_list stall
"$work/bin/tarnwick" "$music/a.wav" 2>>"$work/player.err" &
ends_with 0 $!
mount_command go
expect_list "$music/b.wav" "$music/a.wav" "$music/a.wav"
expect_playing "$(file_uri "$music/a.wav")"
press "$window" ctrl+x
ends_with 0 "$player"

start_player
load_held_list hang
"$close_window" "$window"
expect_withdrawn "the window's close during a held Load Playlist"
mount_command go
ends_with 0 "$player"

# way status: Play of a held file, then Exit or SIGTERM.
while read -r way status; do
  mount_command hang
  start_player "$mount/held.wav"
  await 300 share_held || fail "the held file was not read"
  case $way in
    exit) press "$window" ctrl+x ;;
    sigterm) kill -TERM "$player" ;;
  esac
  expect_withdrawn "$way during a held Play"
  # The next start, while the process is still held, is a player of its own with its file.
  held=$player
  start_player "$music/b.wav"
  expect_playing "$(file_uri "$music/b.wav")"
  press "$window" ctrl+x
  ends_with 0 "$player"
  mount_command go
  ends_with "$status" "$held"
done <<WAYS
exit 0
sigterm 143
WAYS
echo "ok: held reads kept the order of what came in, and every way out withdrew at once"
