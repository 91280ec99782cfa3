#!/bin/sh
# A window under Xvfb keeps the display awake, and lets it sleep only when the game says so.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "render.keepawake: xvfb-run is not installed; skipped"
    exit 77
fi
# The driver stays loaded under the sanitizers, as run_in_window in window_test_lib.sh explains.
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n 180 -s "-screen 0 640x480x24" env ${WASHTOWN_GL_PRELOAD:+LD_PRELOAD="$WASHTOWN_GL_PRELOAD"} "$bin"
