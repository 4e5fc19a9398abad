#!/usr/bin/env bash
# What the real player answers without opening a window: --help and --version
# (shortened too, after names too) on standard output with status 0, with no
# display at all; a wrong option on standard error with status 2, also behind
# Qt's own options, and also with no display. Usage: command_line_answers.sh PLAYER VERSION
set -euo pipefail
binary=$(realpath "$1") version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# No display, and the platform that needs one: a window could not open.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

failed=0
# arguments; status; first line of standard output; standard error
while IFS=';' read -r arguments status out err; do
  read -ra words <<<"$arguments"
  actual=0
  (cd "$work" && timeout 60 "$binary" "${words[@]}" >"$work/out" 2>"$work/err") || actual=$?
  first=$(head -n1 "$work/out")
  if [ "$actual" != "$status" ] || [ "$first" != "$out" ] || [ "$(cat "$work/err")" != "${err//\\n/$'\n'}" ]; then
    echo "FAIL: tarnwick $arguments: status $actual, standard output [$first], standard error [$(cat "$work/err")]"
    failed=1
  fi
done <<CASES
--help;0;Usage: tarnwick [OPTION]... [FILE | FOLDER | LIST.mlt]...;
--he;0;Usage: tarnwick [OPTION]... [FILE | FOLDER | LIST.mlt]...;
song.mp3 --help;0;Usage: tarnwick [OPTION]... [FILE | FOLDER | LIST.mlt]...;
--version;0;tarnwick (Tarnwick Audio Player) $version;
--vers;0;tarnwick (Tarnwick Audio Player) $version;
--bogus;2;;tarnwick: unrecognized option '--bogus'\nTry 'tarnwick --help' for more information.
song.mp3 -style fusion -x;2;;tarnwick: invalid option -- 'x'\nTry 'tarnwick --help' for more information.
-platform offscreen --x;2;;tarnwick: unrecognized option '--x'\nTry 'tarnwick --help' for more information.
-platform offscreen -x;2;;tarnwick: invalid option -- 'x'\nTry 'tarnwick --help' for more information.
-platform offscreen song.mp3 --helpful;2;;tarnwick: unrecognized option '--helpful'\nTry 'tarnwick --help' for more information.
CASES
[ "$failed" = 0 ] || exit 1
echo "ok: --help, --version and wrong options answered without a display"
