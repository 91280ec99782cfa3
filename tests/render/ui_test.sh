#!/bin/sh
# Draws hand-made UI lists in a window wider than the 1280x720 reference under Xvfb (software
# OpenGL) and checks the letterbox, the fills, a sprite and aligned texts pixel by pixel.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.ui
make_scratch_dir
if ! run_in_window 150 1600x720 \
        "$bin" "$dir/ui.png" "$here/fixture/assets/textures" >"$dir/out" 2>&1; then
    echo "FAIL the UI drawing run failed"; cat "$dir/out"
    exit 1
fi
check_shot "$check" "$dir/ui.png" "$here/ui.expect" washtown-ui-failed.png || exit 1
