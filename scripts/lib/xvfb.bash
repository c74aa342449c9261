# shellcheck shell=bash
# Sourced by scripts/run and cmake/wine-session.sh: starts a private X server when
# there is no display, and stops it again.

KX_XVFB_PID=""

# Starts Xvfb on the first free display number from 90 up and exports DISPLAY. Its
# screen is KX_XVFB_SCREEN (width x height x depth), 1280x1024x24 unless set.
# Another program may take a number between our check and the start; then the
# server gives up at once and the next number is tried.
kx_start_xvfb() {
    local n
    for ((n = 90; n < 190; n++)); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            continue
        fi
        Xvfb ":$n" -screen 0 "${KX_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
        KX_XVFB_PID=$!
        local tries
        for ((tries = 0; tries < 100; tries++)); do
            if ! kill -0 "$KX_XVFB_PID" 2>/dev/null; then
                break
            fi
            if [ -S "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kx_stop_xvfb
    done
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
