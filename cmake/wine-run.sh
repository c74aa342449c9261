#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix named by KX_WINEPREFIX, quietly,
# with a display. Inside a test session (wine-session.sh start) it uses the
# session's prefix, server and display; otherwise it makes the prefix when missing
# (wine-prefix.sh) and uses Xvfb when no display is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${KX_WINEPREFIX:-$here/../build/win/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The prefix is a throwaway one: tests may rewrite HKEY_CLASSES_ROOT in it.
export KX_THROWAWAY_REGISTRY=1

session=$WINEPREFIX.session
if [ -f "$session" ] && [ -z "${DISPLAY:-}" ]; then
    display=$(sed -n 's/^KX_SESSION_DISPLAY=//p' "$session")
    # A session whose X server is gone (a run that was killed) is not used.
    if [ -n "$display" ] && [ -S "/tmp/.X11-unix/X${display#:}" ]; then
        export DISPLAY=$display
    fi
fi
if [ ! -d "$WINEPREFIX" ]; then
    "$here/wine-prefix.sh"
fi
if [ -z "${DISPLAY:-}" ] && [ "${KX_WINE_NO_DISPLAY:-0}" != 1 ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi

# Wine starts the desktop process (explorer.exe) when a program first needs it, and
# that process inherits the program's standard output and error. Both go through
# files here, read back as they grow, so that whoever reads this script's output
# (ctest) is not kept waiting until that desktop process ends.
out=$(mktemp "${TMPDIR:-/tmp}/kx-wine-run.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/kx-wine-run.XXXXXX")
program=""
readers=()
finish() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
    fi
    if [ "${#readers[@]}" -gt 0 ]; then
        kill "${readers[@]}" 2>/dev/null || true
    fi
    rm -f "$out" "$err"
}
trap finish EXIT
trap 'exit 143' TERM INT
wine "$@" >"$out" 2>"$err" </dev/null &
program=$!
tail -n +1 -s 0.05 -f --pid="$program" "$out" &
readers+=($!)
tail -n +1 -s 0.05 -f --pid="$program" "$err" >&2 &
readers+=($!)
status=0
wait "$program" || status=$?
program=""
# Each reader ends once it has read what the program wrote before it ended.
wait "${readers[@]}" || true
readers=()
exit "$status"
