#!/usr/bin/env bash
# The cover of the track that plays, as the desktop reads it over MPRIS from
# the real player: mpris:artUrl names a private file in the runtime folder
# holding the embedded picture's bytes, the next track's replaces it, a track
# without one names none, and every way out (Exit, the window's close,
# SIGTERM, MPRIS Quit) leaves no file behind.
# Usage: cover_art_real_program.sh PLAYER CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
close_window=$(realpath "$2")
start_bus bus

music=$work/music
covers=$XDG_RUNTIME_DIR/tarnwick
cd "$music"
gst-launch-1.0 -q videotestsrc num-buffers=1 ! video/x-raw,width=16,height=16 ! pngenc ! filesink location=cyan.png
gst-launch-1.0 -q videotestsrc num-buffers=1 pattern=ball ! video/x-raw,width=24,height=24 ! pngenc ! \
  filesink location=ball.png
sine_wav "$work/sine.wav" 440 120
lame --quiet --ti cyan.png --tt Cyan "$work/sine.wav" cyan.mp3
lame --quiet --ti ball.png --tt Ball "$work/sine.wav" ball.mp3
lame --quiet --tt Bare --add-id3v2 "$work/sine.wav" bare.mp3

art_url() { mpris_property Metadata | { grep -o "'mpris:artUrl': <'[^']*'>" || true; } | sed "s/^'mpris:artUrl': <'//; s/'>\$//"; }
covers_left() { find "$covers" -type f 2>/dev/null | wc -l; }
# shows_cover PICTURE: the artUrl's file holds its bytes, private, and is the only one.
shows_cover() {
  local url shown
  url=$(art_url)
  [ "${url#file://}" != "$url" ] || return 1
  shown=${url#file://}
  cmp -s "$shown" "$1" && [ "$(stat -c %a "$shown")" = 600 ] && [ "$(covers_left)" = 1 ]
}
expect_cover() { await 300 shows_cover "$1" || fail "mpris:artUrl '$(art_url)' does not show $1"; }
has_no_cover() { [ -z "$(art_url)" ] && [ "$(covers_left)" = 0 ]; }

open_uri() {
  gdbus call --session --dest org.mpris.MediaPlayer2.tarnwick --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.OpenUri "$(file_uri "$music/$1")" >/dev/null || fail "OpenUri $1 failed"
  expect_playing "$(file_uri "$music/$1")"
}

# leave WAY STATUS: the player ends that way, with that status, and leaves no cover file.
leave() {
  case $1 in
    exit) press "$window" ctrl+x ;;
    close) "$close_window" "$window" ;;
    sigterm) kill -TERM "$player" ;;
    quit) gdbus call --session --dest org.mpris.MediaPlayer2.tarnwick --object-path /org/mpris/MediaPlayer2 \
      --method org.mpris.MediaPlayer2.Quit >/dev/null ;;
  esac
  ends_with "$2" "$player"
  [ "$(covers_left)" = 0 ] || fail "$1 left $(covers_left) cover files behind"
}

start_player cyan.mp3
expect_playing "$(file_uri "$music/cyan.mp3")"
expect_cover cyan.png
open_uri ball.mp3
expect_cover ball.png
open_uri bare.mp3
await 300 has_no_cover || fail "a track without a cover left mpris:artUrl '$(art_url)', $(covers_left) files"
open_uri cyan.mp3
expect_cover cyan.png
leave exit 0

while read -r way status; do
  start_player cyan.mp3
  expect_playing "$(file_uri "$music/cyan.mp3")"
  expect_cover cyan.png
  leave "$way" "$status"
done <<WAYS
close 0
sigterm 143
quit 0
WAYS
echo "ok: mpris:artUrl showed each track's own cover, none for a track without, and no way out left one behind"
