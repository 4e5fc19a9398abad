#!/usr/bin/env bash
# The real player on a private session bus: it owns its MPRIS name, answers Play
# with nothing to play at once, and Quit ends it at once; without a session bus
# it starts all the same.
set -euo pipefail
binary=$1
export QT_QPA_PLATFORM=offscreen
name=org.mpris.MediaPlayer2.tarnwick

owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$name" 2>/dev/null | grep -q true
}

on_private_bus() {
    "$binary" &
    local player=$!
    for _ in $(seq 100); do owned && break; sleep 0.1; done
    owned || { echo "the player did not take $name"; kill "$player"; exit 1; }
    # With nothing to play, Play has no effect: no message box holds the answer.
    if ! gdbus call --session --timeout 5 --dest "$name" --object-path /org/mpris/MediaPlayer2 \
        --method org.mpris.MediaPlayer2.Player.Play >/dev/null; then
        echo "Play was not answered at once"
        kill "$player" 2>/dev/null || true
        exit 1
    fi
    if ! gdbus call --session --dest "$name" --object-path /org/mpris/MediaPlayer2 \
        --method org.mpris.MediaPlayer2.Quit >/dev/null; then
        echo "Quit was not answered"
        kill "$player" 2>/dev/null || true
        exit 1
    fi
    for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$player" 2>/dev/null; then
        echo "Quit did not end the player"
        kill "$player"
        exit 1
    fi
    wait "$player" || { echo "the player ended with status $?"; exit 1; }
}

without_bus() {
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus "$binary" &
    local player=$!
    sleep 2
    kill -0 "$player" 2>/dev/null || { echo "the player did not start without a session bus"; exit 1; }
    kill "$player"
    wait "$player" || true
}

# Runs itself again inside a session bus of its own.
if [[ -z ${TARNWICK_ON_PRIVATE_BUS:-} ]]; then
    without_bus
    TARNWICK_ON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$binary"
fi
on_private_bus
echo "ok: the player took $name, ended on Quit, and started without a bus"
