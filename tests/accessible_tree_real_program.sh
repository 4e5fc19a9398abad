#!/usr/bin/env bash
# What a screen reader finds in the real player's window over AT-SPI, on a
# private accessibility bus: the sliders' values in words beside their
# numbers, the boxes that show them as their labels, the Mute button's state;
# a value set as a screen reader sets it is the level played (MPRIS tells it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/real_player_session.sh" "$1"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
start_bus bus
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.out" 2>&1 &
started+=($!)
await 300 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "the accessibility bus did not start"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# 4 minutes 12 seconds.
sox -n -r 8000 -c 1 -b 16 "$work/music/tone.wav" synth 252 sine 440
cd "$work"
start_player "$work/music/tone.wav"
expect_playing "$(file_uri "$work/music/tone.wav")"

tree() { timeout 60 /usr/bin/python3 "$here/accessible_tree.py" "$@" 2>>"$work/tree.err"; }
# has LINE-PATTERN: the tree holds a line matching the extended regular expression.
has() { tree >"$work/tree.txt" && grep -Eqx "$1" "$work/tree.txt"; }
expect() {
  await 100 has "$1" || { cat "$work/tree.txt" "$work/tree.err"; fail "no line $1"; }
}
minus=$'\u2212'
expect "slider\|Position\|[0-9]+ seconds? of 4 minutes 12\|[0-9]+\|\|Elapsed time(\+.*)?"
expect "slider\|Volume\|100 percent, 0 dB\|2500\|\|Volume {4}\+100 %\+Options"
expect "slider\|Balance\|center\|0\|\|Center\+Options"
expect "check box\|Mute\|\|\|\|Options"

press "$window" ctrl+m
expect "check box\|Mute\|\|\|checked\|Options"
press "$window" ctrl+m
expect "check box\|Mute\|\|\|\|Options"

tree set Volume 1250
expect "slider\|Volume\|50 percent, ${minus}12.5 dB\|1250\|\|Volume {4}\+50 %\+Options"
await 100 test "$(mpris_property Volume | grep -o '0\.23[0-9]*')" != "" ||
  fail "MPRIS Volume $(mpris_property Volume) after the screen reader's move, not 0.237"
tree set Balance -600
expect "slider\|Balance\|left 6 dB\|-600\|\|Left\+Options"
echo "the accessible tree reads in words"
