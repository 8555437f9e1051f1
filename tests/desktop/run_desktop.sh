#!/usr/bin/env bash
# Runs the desktop test driver against a private X server with a window
# manager: run_desktop.sh <driver> <program> [driver arguments...]
# Everything started here is stopped again by its own process id.
set -u
driver="$1"
program="$2"
shift 2

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktop tests need $tool (scripts/setup.sh installs it)" >&2
        exit 1
    fi
done

# The server picks a free display number and writes it to descriptor 3;
# MP_DESKTOP_SCREEN sets its screen (width x height x depth).
Xvfb -displayfd 3 -screen 0 "${MP_DESKTOP_SCREEN:-1280x1024x24}" -nolisten tcp -auth /dev/null 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "the X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$work/home"
# MP_DESKTOP_WM=none leaves the server without a window manager.
if [ "${MP_DESKTOP_WM:-}" != none ]; then
    HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
fi

# A driver's own application stays offscreen unless it asks for the X server
# itself; the program a driver starts uses the server.
unset QT_QPA_PLATFORM
MP_DESKTOP_PROGRAM="$program" MP_DESKTOP_WORK="$work" "$driver" "$@"
status=$?
if [ $status -ne 0 ] && [ -n "$wm_pid" ]; then
    echo "--- window manager log" >&2
    cat "$work/openbox.log" >&2
fi
exit $status
