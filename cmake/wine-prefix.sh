#!/usr/bin/env bash
# Makes (or remakes) the throwaway Wine prefix that the Windows tests run in.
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
echo "Wine prefix ready: $WINEPREFIX"
