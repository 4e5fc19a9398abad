#!/usr/bin/env bash
# The real player keeps its levels between runs, heard at the null sink: the
# volume set in one run (over MPRIS) is what the next run plays at; a mute
# set with Ctrl+M is kept when the window is closed. Exit ends the process at
# once and loses nothing. The settings are the player's own file; Qt's
# dialog writes no QtProject.conf of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh" "$1"
start_bus bus
sine_wav "$work/music/tone.wav" 1000 120
tone=$(file_uri "$work/music/tone.wav")
settings="$XDG_CONFIG_HOME/tarnwick/tarnwick.conf"
cd "$work"

# The RMS level in dBFS of the second second of two recorded at the null sink
# (the first may hold what played before).
heard_level() {
  printf 'enable-shm = no\n' >"$work/recorder.conf"
  { PULSE_CLIENTCONFIG="$work/recorder.conf" timeout 60 parecord --device=test_null.monitor \
    --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 2>>"$work/recorder.err" || true; } |
    head -c $((2 * 44100 * 4)) >"$work/heard.raw"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw" -n trim 1 stat 2>&1 |
    awk '/^RMS +amplitude:/ { if ($3 > 0) printf "%.1f\n", 20 * log($3) / log(10); else print "-inf" }'
}
# near LEVEL EXPECTED: within 1.5 dB.
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "-inf" && a - b < 1.5 && b - a < 1.5) }'; }
mpris_volume() { mpris_property Volume | grep -o '[0-9.e-]*' | head -n1; }
set_mpris_volume() {
  gdbus call --session --dest org.mpris.MediaPlayer2.tarnwick --object-path /org/mpris/MediaPlayer2 \
    --method org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2.Player Volume "<$1>" >/dev/null
}
# heard_near EXPECTED: the null sink plays the tone within 1.5 dB of EXPECTED, for a while.
level_heard_near() { heard=$(heard_level); near "$heard" "$1"; }
expect_heard_near() {
  await 100 level_heard_near "$1" || fail "heard ${heard:-nothing} dBFS, not $1"
}

[ ! -e "$settings" ] || fail "a settings file before the first run"
start_player "$work/music/tone.wav"
expect_playing "$tone"
await 300 player_stream_plays || fail "no stream of the player plays into the sound server"
full=$(heard_level)
[ "$full" != "-inf" ] || fail "the first run plays in silence"
echo "the first run at full volume: $full dBFS"
set_mpris_volume 0.1
expect_heard_near "$(awk -v f="$full" 'BEGIN { print f - 20 }')"
echo "at MPRIS Volume 0.1: $heard dBFS"
press "$window" ctrl+x
ends_with 0 "$player"
grep -qx 'volume=-2000' "$settings" || { cat "$settings" 2>/dev/null; fail "Exit did not keep the volume"; }

start_player "$work/music/tone.wav"
expect_playing "$tone"
await 300 player_stream_plays || fail "no stream of the second run plays"
expect_heard_near "$(awk -v f="$full" 'BEGIN { print f - 20 }')"
echo "the second run: $heard dBFS"
[ "$(mpris_volume)" = 0.10000000000000001 ] || [ "$(mpris_volume)" = 0.1 ] ||
  fail "MPRIS Volume $(mpris_volume) at the start of the second run"
press "$window" ctrl+m
await 100 test "$(mpris_volume)" = 0.0 || fail "MPRIS Volume $(mpris_volume) while muted"
press "$window" alt+F4
ends_with 0 "$player"
grep -qx 'mute=true' "$settings" || { cat "$settings"; fail "closing the window did not keep the mute"; }

start_player "$work/music/tone.wav"
expect_playing "$tone"
await 300 player_stream_plays || fail "no stream of the third run plays"
heard=$(heard_level)
[ "$heard" = "-inf" ] || fail "the third run, muted, is heard at $heard dBFS"
[ "$(mpris_volume)" = 0.0 ] || fail "MPRIS Volume $(mpris_volume) while muted at start"
press "$window" ctrl+o
await 300 shows "$player" '^Load Playlist$' || fail "Ctrl+O showed no Load Playlist dialog"
press "$(window_of "$player" '^Load Playlist$')" Escape
await 300 shows_none "$player" '^Load Playlist$' || fail "the Load Playlist dialog did not close"
press "$window" ctrl+x
ends_with 0 "$player"
grep -qx "load-playlist-folder=$work/bin" "$settings" || { cat "$settings"; fail "the dialog's folder is not kept"; }
[ ! -e "$XDG_CONFIG_HOME/QtProject.conf" ] || fail "Qt wrote QtProject.conf"
echo "levels kept between runs"
