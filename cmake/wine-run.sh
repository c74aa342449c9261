#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix named by KX_WINEPREFIX (made by
# wine-prefix.sh), quietly, with a display: Xvfb's when none is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${KX_WINEPREFIX:-$here/../build/win/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The prefix is a throwaway one: tests may rewrite HKEY_CLASSES_ROOT in it.
export KX_THROWAWAY_REGISTRY=1
if [ ! -d "$WINEPREFIX" ]; then
    "$here/wine-prefix.sh"
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
