#!/usr/bin/env bash
# The shared set-up of the Windows tests (CTest runs it as fixtures around them).
#
#   wine-session.sh start   makes a fresh Wine prefix (a copy of a template prefix,
#                           made on first use and when Wine changes), starts a
#                           private X server when no display is set, and a
#                           persistent wineserver with Wine's own background
#                           processes already running
#   wine-session.sh stop    ends the wineserver, every Wine process of the prefix
#                           and the private X server
#
# Between the two, wine-run.sh runs each test suite inside that session, so a suite
# pays only for the start of its own process. The session is described in
# "<prefix>.session", a file of shell variables that wine-run.sh reads.
#
# Settings, from the environment:
#   KX_WINEPREFIX       the session's prefix (build/win/wineprefix)
#   KX_WINE_TEMPLATE    the template it is copied from (<prefix>-template)
#   KX_LOGPIXELS        the display scale in dots per inch (96 unless set: 120
#                       is 125 percent, 144 is 150, 192 is 200)
#   KX_PRIVATE_DISPLAY  1: a private X server even when a display is set, so
#                       that sessions never share a desktop
#   KX_XVFB_SCREEN      the private X server's screen (1280x1024x24)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/xvfb.bash"

prefix=${KX_WINEPREFIX:-$here/../build/win/wineprefix}
template=${KX_WINE_TEMPLATE:-$prefix-template}
session=$prefix.session
log=$prefix.session.log
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# True when process `pid` is running program `name`.
runs() {
    [ -n "$1" ] && [ "$(cat "/proc/$1/comm" 2>/dev/null || true)" = "$2" ]
}

stop() {
    local xvfb_pid=""
    if [ -f "$session" ]; then
        xvfb_pid=$(sed -n 's/^KX_SESSION_XVFB_PID=//p' "$session")
    fi
    # Ends every process of the prefix, the persistent server included.
    if [ -d "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
    fi
    if runs "$xvfb_pid" Xvfb; then
        kill "$xvfb_pid" 2>/dev/null || true
        for ((tries = 0; tries < 100; tries++)); do
            runs "$xvfb_pid" Xvfb || break
            sleep 0.1
        done
    fi
    rm -f "$session"
}

# Makes $prefix a fresh copy of the template. Its programs and libraries (some
# 600 MB that nothing writes to) are hard links to the template's; every other
# file, the registry among them, is a copy of its own.
fresh_prefix() {
    if [ ! -f "$template/system.reg" ] ||
        [ "$(cat "$template/.kontekstor-wine-version" 2>/dev/null || true)" != "$(wine --version)" ]; then
        KX_WINEPREFIX=$template "$here/wine-prefix.sh"
    fi
    # The template may still have a server of its own (listing the tests runs there).
    WINEPREFIX=$template wineserver -w >/dev/null 2>&1 || true
    rm -rf "$prefix"
    cp -al "$template" "$prefix"
    find "$prefix" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.drv' ! -iname '*.sys' ! -iname '*.ocx' \
        ! -iname '*.cpl' ! -iname '*.acm' ! -iname '*.tlb' ! -iname '*.ax' ! -iname '*.ds' -print0 |
        while IFS= read -r -d '' file; do
            cp -p "$file" "$file.kx-copy"
            mv -f "$file.kx-copy" "$file"
        done
}

# Sets the display scale of the prefix's user, before any Wine process reads it.
set_logpixels() {
    local dpi=$1 reg=$prefix/user.reg
    [[ "$dpi" =~ ^[0-9]+$ ]] || {
        echo "KX_LOGPIXELS must be a number of dots per inch, not '$dpi'" >&2
        exit 2
    }
    grep -q '^\[Control Panel\\\\Desktop\]' "$reg" || {
        echo "no [Control Panel\\Desktop] in $reg" >&2
        exit 1
    }
    # After the key's line and its "#time" line; a value already there goes.
    awk -v value="$(printf '"LogPixels"=dword:%08x' "$dpi")" '
        /^"LogPixels"=/ && inside { next }
        /^\[/ { inside = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
        { print }
        inside && /^#time=/ { print value }
    ' "$reg" >"$reg.kx-new"
    mv -f "$reg.kx-new" "$reg"
}

start() {
    # A session a killed run left behind goes first.
    stop
    fresh_prefix
    if [ -n "${KX_LOGPIXELS:-}" ]; then
        set_logpixels "$KX_LOGPIXELS"
    fi

    local display=${DISPLAY:-}
    if [ "${KX_PRIVATE_DISPLAY:-0}" = 1 ]; then
        display=""
        unset DISPLAY
    fi
    KX_XVFB_PID=""
    if [ -z "$display" ]; then
        kx_start_xvfb
        display=$DISPLAY
    fi
    {
        echo "KX_SESSION_DISPLAY=$display"
        echo "KX_SESSION_XVFB_PID=$KX_XVFB_PID"
    } >"$session"

    # The server stays when the last Wine process ends; the first process starts
    # Wine's services and the desktop, which then stay with it.
    WINEPREFIX=$prefix wineserver -p </dev/null >>"$log" 2>&1
    DISPLAY=$display WINEPREFIX=$prefix wine cmd.exe /c exit </dev/null >>"$log" 2>&1
    echo "Wine session ready: $prefix on display $display${KX_LOGPIXELS:+ at $KX_LOGPIXELS DPI}"
}

case "${1:-}" in
start) start ;;
stop) stop ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
