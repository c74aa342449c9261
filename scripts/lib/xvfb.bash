# shellcheck shell=bash
# Sourced by scripts/run and cmake/wine-session.sh: starts a private X server when
# there is no display, and stops it again.

KX_XVFB_PID=""

# Starts Xvfb on a free display number and exports DISPLAY. Its screen is
# KX_XVFB_SCREEN (width x height x depth), 1280x1024x24 unless set. The server
# picks the number itself (it takes the number's lock file or tries the next one)
# and writes it once it accepts connections, so servers started at the same time
# never end up sharing a display.
kx_start_xvfb() {
    local number_file tries number=""
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${KX_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    KX_XVFB_PID=$!
    for ((tries = 0; tries < 200; tries++)); do
        number=$(head -n 1 "$number_file")
        if [ -n "$number" ] || ! kill -0 "$KX_XVFB_PID" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    rm -f "$number_file"
    if [ -n "$number" ] && kill -0 "$KX_XVFB_PID" 2>/dev/null; then
        export DISPLAY=":$number"
        return 0
    fi
    kx_stop_xvfb
    echo "could not start Xvfb" >&2
    return 1
}

kx_stop_xvfb() {
    if [ -n "$KX_XVFB_PID" ]; then
        kill "$KX_XVFB_PID" 2>/dev/null || true
        wait "$KX_XVFB_PID" 2>/dev/null || true
        KX_XVFB_PID=""
    fi
}
