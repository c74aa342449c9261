#!/usr/bin/env bash
# Makes (or remakes) a throwaway Wine prefix: by default the one the Windows tests
# run in; wine-session.sh makes its template prefix with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${KX_WINEPREFIX:-$here/../build/win/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
wineboot -i >/dev/null 2>&1 || wine wineboot -i >/dev/null 2>&1
# Xvfb has no window manager: without this Wine waits for one on every hide.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
# Which Wine made it: wine-session.sh remakes its template when Wine changes.
wine --version >"$WINEPREFIX/.kontekstor-wine-version"
echo "Wine prefix ready: $WINEPREFIX" >&2
