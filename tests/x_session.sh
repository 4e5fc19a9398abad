# shellcheck shell=bash
# Sourced by the tests that run a program on a private X display: makes $work,
# starts the display, and on exit stops $app and $wm (when set) and the display,
# and removes $work.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/private_display.sh"
work=$(mktemp -d)
# What the program keeps between runs stays in $work.
export XDG_CONFIG_HOME="$work/config"
app='' wm=''
trap 'kill ${app:-} ${wm:-} ${private_display_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
start_private_display "$work"
