#!/bin/sh
# A window under Xvfb told it lost the focus, was minimised and came back: running behaviours
# hear OnApplicationPause once each way. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "render.pause: xvfb-run is not installed; skipped"
    exit 77
fi
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n 170 -s "-screen 0 640x480x24" "$bin"
