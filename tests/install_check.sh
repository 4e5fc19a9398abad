#!/usr/bin/env bash
# Installs the build into a temporary prefix, and with DESTDIR, checks the
# file list, validates the desktop entry and the AppStream metadata, renders
# the man page, and checks each PNG icon has its size. In the prefix it then
# makes the caches a desktop reads, and checks which files the desktop offers
# the player for and what it hands the player.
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
    echo share/mime/packages/$app.xml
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

# update-mime-database exits 0 even on a package it cannot parse: trouble
# shows only on stderr.
quiet() {
    local err=$work/stderr
    "$@" 2>"$err"
    [[ ! -s $err ]] || { echo "$1 complained:"; cat "$err"; exit 1; }
}

# taken_for TYPE FILE ENV...: the type a desktop gives FILE, looked up under ENV.
taken_for() {
    local type=$1 file=$2 got
    shift 2
    got=$("$@" gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
    [[ $got == "$type" ]] || { echo "${file##*/} is taken for $got, not $type"; exit 1; }
}

check_registered() {
    local root=$1
    local share=$root/share samples=$work/samples stub=$work/stub
    mkdir -p "$work/home" "$work/data-home" "$work/config" "$work/config-dirs" "$samples" "$stub"
    # The machine's shared database names the audio types, as on a desktop;
    # the user's and the machine's own choices of applications stay out.
    # GIO drops an entry whose program is not on PATH.
    local desktop=(env -i PATH="$root/bin:$PATH" HOME="$work/home" XDG_DATA_HOME="$work/data-home"
        XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-dirs"
        XDG_DATA_DIRS="$share:/usr/share")
    quiet "${desktop[@]}" update-desktop-database "$share/applications"
    quiet "${desktop[@]}" update-mime-database "$share/mime"

    # The new formats as their encoders write them, the Ogg ones also by
    # their content, under the other Ogg suffix.
    sox -n -r 48000 -c 2 -b 16 "$work/tone.wav" synth 0.2 sine 440
    flac -s -o "$samples/tone.flac" "$work/tone.wav"
    oggenc -Q -o "$samples/tone.oga" "$work/tone.wav"
    opusenc --quiet "$work/tone.wav" "$samples/tone.ogg"
    ffmpeg -loglevel error -i "$work/tone.wav" -c:a aac "$samples/tone.m4a"

    local name bytes type offered apps got
    while read -r name bytes type offered; do
        # shellcheck disable=SC2059 # the bytes are a printf format
        [[ $bytes == - ]] || printf "$bytes" >"$samples/$name"
        taken_for "$type" "$samples/$name" "${desktop[@]}"
        apps=$("${desktop[@]}" gio mime "$type")
        if grep -qx $'\t'"$app.desktop" <<<"$apps"; then
            [[ $offered == yes ]] || { echo "the player is offered for $type"; exit 1; }
        else
            [[ $offered == no ]] || { echo "the player is not offered for $type"; exit 1; }
        fi
    done <<'CASES'
x.mp3     ID3\3\0\0\0\0\0\0                    audio/mpeg                yes
x.wav     RIFF\0\0\0\0WAVEfmt\40               audio/x-wav               yes
x.au      .snd\0\0\0\30\0\0\0\0                audio/basic               yes
x.mlt     /music/a.mp3\r\n/music/b.wav\r\n     audio/x-tarnwick-playlist yes
tone.flac -                                  audio/flac                yes
tone.oga  -                                  audio/x-vorbis+ogg        yes
tone.ogg  -                                  audio/x-opus+ogg          yes
tone.m4a  -                                  audio/mp4                 yes
x.ogg     OggS\0\2                             audio/ogg                 yes
x.mp4     \0\0\0\30ftypisom                    video/mp4                 no
x.txt     some\40text\n                        text/plain                no
CASES

    # Debian's shotcut takes *.mlt too, for its XML projects. With the
    # player's prefix ahead of it on the search path, as /usr/local and
    # ~/.local are, each keeps its own files.
    local editor=$work/editor/share
    mkdir -p "$editor/mime/packages"
    cat >"$editor/mime/packages/video-editor.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-video-project+xml">
    <sub-class-of type="application/xml"/>
    <glob pattern="*.mlt"/>
  </mime-type>
</mime-info>
XML
    quiet "${desktop[@]}" XDG_DATA_DIRS="$editor" update-mime-database "$editor/mime"
    printf '<?xml version="1.0"?>\n<mlt>\n</mlt>\n' >"$samples/project.mlt"
    local beside_editor=("${desktop[@]}" XDG_DATA_DIRS="$share:$editor:/usr/share")
    taken_for audio/x-tarnwick-playlist "$samples/x.mlt" "${beside_editor[@]}"
    taken_for application/x-video-project+xml "$samples/project.mlt" "${beside_editor[@]}"

    # A file manager hands over URIs; the player is to get the paths of all
    # of them, in order, in one start. The stub stands first on PATH and
    # prints a line per start; its output ends only when it does.
    printf '#!/bin/sh\nprintf "<%%s>" "$@"; echo\n' >"$stub/tarnwick"
    chmod +x "$stub/tarnwick"
    got=$("${desktop[@]}" PATH="$stub:$root/bin:$PATH" gio launch "$share/applications/$app.desktop" \
        "file://$samples/a%20b.mp3" "file://$samples/x.mlt" "file://$samples")
    [[ $got == "<$samples/a b.mp3><$samples/x.mlt><$samples>" ]] \
        || { echo "the desktop started the player as:"; echo "$got"; exit 1; }
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_installed "$work/prefix"
check_registered "$work/prefix"

DESTDIR=$work/stage cmake --install "$build" --prefix /usr/local >/dev/null
check_installed "$work/stage/usr/local"
[[ $(find "$work/stage" -mindepth 1 -maxdepth 1 -printf '%P\n') == usr ]] \
    || { echo "DESTDIR install wrote outside DESTDIR/usr/local"; exit 1; }
echo "ok: installed into a prefix and with DESTDIR; validators passed; file types registered"
