#!/bin/sh
# A window under Xvfb told it lost the focus, was minimised and came back: running behaviours
# hear OnApplicationPause once each way. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.pause
run_in_window 190 640x480 "$bin"
