#!/usr/bin/env bash
# MPRIS OpenUri on the real player, called with gdbus as a desktop would: a
# local audio file (of a type the desktop sees as one the player plays, by name
# or by content), playlist file or folder is appended and played, in the
# order the calls came; another scheme, a
# host of its own or another type of file is not supported, what is not a URI
# is an invalid argument, and neither changes the playlist or what plays. A
# file or folder opened while a dialog is open waits for it to close, then comes in.
# Usage: open_uri_real_program.sh PLAYER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
start_bus bus

music=$work/music
cd "$music"
sine_mp3 b.mp3 660 120
sine_wav c.wav 1000 120
sine_encoded d.flac 440 120
sine_encoded f.opus 880 120
sine_encoded tune.flac 660 120
mv tune.flac tune
mkdir album.2001
sine_mp3 album.2001/e.mp3 880 120
echo notes >notes.txt
printf '%s\r\n' "$music/d.flac" /music/gone.mp3 >list.mlt
start_player b.mp3
expect_playing "$(file_uri "$music/b.mp3")"

open_uri() {
  gdbus call --session --dest org.mpris.MediaPlayer2.tarnwick --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.OpenUri "$1"
}

open_uri "$(file_uri "$music/c.wav")" >/dev/null || fail "OpenUri of a local WAV file failed"
expect_playing "$(file_uri "$music/c.wav")"
expect_heard 1000
expect_list "$music/b.mp3" "$music/c.wav"

# URI | the error it is answered with
while IFS='|' read -r uri error; do
  if open_uri "$uri" >/dev/null 2>"$work/call.err"; then
    fail "OpenUri $uri was taken"
  fi
  grep -q "GDBus.Error:org.freedesktop.DBus.Error.$error:" "$work/call.err" ||
    fail "OpenUri $uri was not answered $error: $(cat "$work/call.err")"
done <<CASES
http://example.org/c.wav|NotSupported
file://elsewhere$music/c.wav|NotSupported
$(file_uri "$music/notes.txt")|NotSupported
$(file_uri "$music/gone")|NotSupported
c.wav|InvalidArgs
file:///%zz.wav|InvalidArgs
CASES
expect_playing "$(file_uri "$music/c.wav")"

# Taken after those, so had any of them been added it would show before these.
open_uri "$(file_uri "$music/list.mlt")" >/dev/null || fail "OpenUri of a playlist file failed"
expect_playing "$(file_uri "$music/d.flac")"
expect_list "$music/b.mp3" "$music/c.wav" "$music/d.flac" /music/gone.mp3

# A folder adds its audio files, as from the command line; a file opened right
# after it comes after them.
open_uri "$(file_uri "$music/album.2001")" >/dev/null || fail "OpenUri of a folder failed"
open_uri "$(file_uri "$music/c.wav")" >/dev/null || fail "OpenUri of a local WAV file failed"
expect_list "$music/b.mp3" "$music/c.wav" "$music/d.flac" /music/gone.mp3 "$music/album.2001/e.mp3" "$music/c.wav"
expect_playing "$(file_uri "$music/c.wav")"

# Under a dialog a folder is answered at once, and waits with what came
# after it for the dialog to close.
press "$window" ctrl+o
await 300 shows "$player" '^Load Playlist$' || fail "Ctrl+O showed no Load Playlist dialog"
open_uri "$(file_uri "$music/album.2001")" >/dev/null || fail "OpenUri of a folder while a dialog is open failed"
open_uri "$(file_uri "$music/b.mp3")" >/dev/null || fail "OpenUri while a dialog is open failed"
sleep 1
expect_playing "$(file_uri "$music/c.wav")"
press "$(window_of "$player" '^Load Playlist$')" Escape
await 300 shows_none "$player" '^Load Playlist$' || fail "the Load Playlist dialog did not close"
expect_playing "$(file_uri "$music/b.mp3")"
opened=("$music/b.mp3" "$music/c.wav" "$music/d.flac" /music/gone.mp3 "$music/album.2001/e.mp3" "$music/c.wav"
    "$music/album.2001/e.mp3" "$music/b.mp3")
expect_list "${opened[@]}"

# An Opus file, and a FLAC named without a suffix, known by its content.
open_uri "$(file_uri "$music/f.opus")" >/dev/null || fail "OpenUri of an Opus file failed"
expect_playing "$(file_uri "$music/f.opus")"
expect_heard 880
open_uri "$(file_uri "$music/tune")" >/dev/null || fail "OpenUri of a FLAC named without a suffix failed"
expect_playing "$(file_uri "$music/tune")"
expect_heard 660
open_uri "$(file_uri "$music/d.flac")" >/dev/null || fail "OpenUri of a FLAC file failed"
expect_playing "$(file_uri "$music/d.flac")"
expect_list "${opened[@]}" "$music/f.opus" "$music/tune" "$music/d.flac"
echo "ok: OpenUri appended and played local files and folders in order, also those opened under a dialog, and refused the rest with nothing changed"
