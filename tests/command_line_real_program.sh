#!/usr/bin/env bash
# The real player started with names: files, a folder and a playlist file are
# added in the order given, made absolute from the current folder with their
# bytes kept, and the first is played; what cannot be added is told in one
# message box and on standard error, and the rest is added all the same.
# Usage: command_line_real_program.sh PLAYER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
start_bus bus

music=$work/music
latin1=$'\xe9t\xe9.wav'
cd "$music"
sine_wav a.wav 440 120
sine_mp3 b.mp3 1000 1
sine_wav "$latin1" 1000 1
mkdir folder empty
# The folder adds its own files of the types played, picked by name, in the
# add-folder dialog's order (case ignored).
for name in Zed.mp3 b.mp3 BETA.MP3 .hidden.mp3; do cp b.mp3 "folder/$name"; done
for name in a.flac c.ogg d.opus e.m4a; do sine_encoded "folder/$name" 440 1; done
sine_wav folder/x.wav 440 1
echo notes >folder/notes.txt
# A playlist file adds its entries as Load Playlist does, whether they exist or not.
printf '%s\r\n' /music/one.mp3 "$music/b.mp3" >list.mlt

start_player a.wav ./b.mp3 folder/ "$music/list.mlt" missing.wav empty "$latin1"

expect_playing "$(file_uri "$music/a.wav")"
expect_heard 440
close_error_box
expect_list "$music/a.wav" "$music/b.mp3" "$music/folder/a.flac" "$music/folder/b.mp3" "$music/folder/BETA.MP3" \
  "$music/folder/c.ogg" "$music/folder/d.opus" "$music/folder/e.m4a" "$music/folder/x.wav" "$music/folder/Zed.mp3" \
  /music/one.mp3 "$music/b.mp3" "$music/$latin1"
shows_none "$player" '^Error$' || fail "a second message box followed the first"

grep '^tarnwick: not added: ' "$work/player.err" >"$work/refused" || true
printf '%s\n' "tarnwick: not added: $music/missing.wav: No such file or directory" \
  "tarnwick: not added: $music/empty: the folder holds no MP3, WAV, AU, FLAC, Ogg Vorbis, Opus or M4A files" \
  >"$work/expected.err"
cmp -s "$work/expected.err" "$work/refused" || {
  echo "expected:"; cat "$work/expected.err"
  fail "standard error did not tell just the two names not added"
}
echo "ok: the names were added in order, the first played, the two refused told once"
