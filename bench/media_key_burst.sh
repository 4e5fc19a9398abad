#!/usr/bin/env bash
# A burst of media-key calls sent without waiting for answers: CALLS (default
# 2000) alternating Stop and PlayPause, from four senders at once, to the
# window playing a 10 s WAV into a fake sink. Prints the longest time the
# window's event loop could not answer, and the files opened (each a Play).
# Usage: media_key_burst.sh [calls]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
calls=${1:-2000}
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 ten.wav synth 10 sine 440
cat >burst.sh <<SCRIPT
player=org.mpris.MediaPlayer2.tarnwick
send() { dbus-send --session --type=method_call --dest=\$player /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.\$1; }
"$bench_root/build/bench/media_key_burst" ten.wav 20 >result.txt &
harness=\$!
until grep -q ready result.txt 2>/dev/null; do kill -0 \$harness || exit 1; sleep 0.1; done
sleep 1
send Play
for sender in 1 2 3 4; do
  (for _ in \$(seq $((calls / 8))); do send Stop; send PlayPause; done) &
done
wait %2 %3 %4 %5
echo "sent $calls calls"
wait
cat result.txt | grep -v ready
SCRIPT
QT_QPA_PLATFORM=offscreen dbus-run-session -- bash burst.sh
