#!/usr/bin/env bash
# Installs the build into a temporary prefix, and with DESTDIR, checks the
# file list, validates the desktop entry and the AppStream metadata, renders
# the man page, and checks each PNG icon has its size.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=example.brindlecode.Tarnwick

expected_files() {
    echo bin/tarnwick
    echo share/applications/$app.desktop
    for size in 16 22 24 32 48 64 128 256; do
        echo share/icons/hicolor/${size}x${size}/apps/$app.png
    done
    echo share/icons/hicolor/scalable/apps/$app.svg
    echo share/man/man1/tarnwick.1
    echo share/metainfo/$app.metainfo.xml
}

same_files() {
    local root=$1
    diff <(expected_files | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) \
        || { echo "unexpected files under $root (< missing, > extra)"; exit 1; }
}

png_size() {
    # The width and height stand big-endian at bytes 16..23 of the IHDR chunk.
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}

check_installed() {
    local root=$1
    same_files "$root"
    [[ -x $root/bin/tarnwick ]] || { echo "bin/tarnwick is not executable"; exit 1; }
    desktop-file-validate "$root/share/applications/$app.desktop"
    if grep -Eq '%[fFuU]|^MimeType=' "$root/share/applications/$app.desktop"; then
        echo "the desktop entry offers to open files the player does not read"
        exit 1
    fi
    appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml"
    local page warnings
    warnings=$work/man-warnings
    page=$(MANWIDTH=80 man --warnings -l -P cat "$root/share/man/man1/tarnwick.1" 2>"$warnings")
    [[ ! -s $warnings ]] || { echo "man page warnings:"; cat "$warnings"; exit 1; }
    grep -q 'tarnwick - a one-window audio player' <<<"$page" || { echo "man page has no NAME line"; exit 1; }
    for size in 16 22 24 32 48 64 128 256; do
        local got
        got=$(png_size "$root/share/icons/hicolor/${size}x${size}/apps/$app.png")
        [[ $got == "${size}x${size}" ]] || { echo "the ${size}x${size} icon is $got"; exit 1; }
    done
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_installed "$work/prefix"

DESTDIR=$work/stage cmake --install "$build" --prefix /usr/local >/dev/null
check_installed "$work/stage/usr/local"
[[ $(find "$work/stage" -mindepth 1 -maxdepth 1 -printf '%P\n') == usr ]] \
    || { echo "DESTDIR install wrote outside DESTDIR/usr/local"; exit 1; }
echo "ok: installed into a prefix and with DESTDIR; validators passed"
