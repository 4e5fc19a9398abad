#!/usr/bin/env bash
# A second start of the real player on the same session bus hands its names to
# the first and ends with 0: the first appends them after its own and plays the
# first of them, a name's bytes kept; with no names the second start just ends
# and the first goes on. A start the desktop gave a startup notification id
# hands it over: the first window takes it and ends that start's notification.
# Players on different buses, or on none, each run.
# Usage: second_start_real_program.sh PLAYER STARTUP_MESSAGES
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh"
startup_messages=$2
start_bus first-bus

music=$work/music other=$work/other
latin1=$'\xe9t\xe9.wav'
mkdir "$other"
sine_wav "$music/a.wav" 440 120
sine_wav "$other/$latin1" 1000 120
sine_mp3 "$other/c.mp3" 660 1
sine_encoded "$other/d.flac" 880 120
sine_encoded "$other/e.opus" 660 1
sine_encoded "$other/f.m4a" 660 1

cd "$music"
start_player a.wav
first=$player first_window=$window
expect_playing "$(file_uri "$music/a.wav")"

# Relative names are made absolute from the second start's own folder.
(cd "$other" && exec "$work/bin/tarnwick" "$latin1" c.mp3) 2>>"$work/player.err" &
ends_with 0 $!
[ "$(player_windows)" = 1 ] || fail "the second start showed a window of its own"
expect_playing "$(file_uri "$other/$latin1")"
expect_heard 1000
expect_list "$music/a.wav" "$other/$latin1" "$other/c.mp3"

"$work/bin/tarnwick" "$other/d.flac" "$other/e.opus" "$other/f.m4a" 2>>"$work/player.err" &
ends_with 0 $!
expect_playing "$(file_uri "$other/d.flac")"
expect_heard 880
handed=("$music/a.wav" "$other/$latin1" "$other/c.mp3" "$other/d.flac" "$other/e.opus" "$other/f.m4a")
expect_list "${handed[@]}"

"$work/bin/tarnwick" 2>>"$work/player.err" &
ends_with 0 $!
runs "$first" || fail "the first player ended on a second start with no names"
[ "$(player_windows)" = 1 ] || fail "the second start with no names showed a window of its own"
expect_playing "$(file_uri "$other/d.flac")"
expect_list "${handed[@]}"

"$startup_messages" >"$work/startup.txt" &
started+=($!)
await 300 grep -q '^ready$' "$work/startup.txt" || fail "the startup messages are not listened to"
DESKTOP_STARTUP_ID='menu-1 "x"_TIME4242' "$work/bin/tarnwick" 2>>"$work/player.err" &
ends_with 0 $!
await 300 grep -qxF 'remove: ID="menu-1 \"x\"_TIME4242"' "$work/startup.txt" ||
  fail "the start's notification was not ended: $(cat "$work/startup.txt")"
xprop -id "$first_window" _NET_STARTUP_ID | grep -qF '"menu-1 \"x\"_TIME4242"' ||
  fail "the window does not carry the start's id: $(xprop -id "$first_window" _NET_STARTUP_ID)"
[ "$(player_windows)" = 1 ] || fail "the second start with an id showed a window of its own"

# Another bus, as another desktop session: a player of its own, beside the first.
start_bus second-bus
start_player "$other/c.mp3"
await 300 test "$(player_windows)" = 2 || fail "the player on another bus does not run beside the first"
expect_playing "$(file_uri "$other/c.mp3")"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/first-bus"
runs "$first" || fail "the first player ended when one started on another bus"
expect_playing "$(file_uri "$other/d.flac")"

# Without a session bus every start is a window of its own.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
start_player
start_player
await 300 test "$(player_windows)" = 4 || fail "two starts without a session bus are not two windows"
echo "ok: second starts handed their names over and ended; players on other buses or none ran on their own"
