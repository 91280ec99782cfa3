#!/bin/sh
# Plays the fixture town in a real window under Xvfb (software OpenGL), takes a screenshot and
# checks that the sky, the ground, the box and the textured sign show where they belong.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.screenshot
make_scratch_dir
run_in_window 99 1280x720 \
    "$bin" play --screenshot "$dir/town.png" --frames 20 --content "$here/fixture" --data-dir "$dir/data" \
    >"$dir/out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL the screenshot run exited $status"; cat "$dir/out"
    exit 1
fi
check_shot "$check" "$dir/town.png" "$here/screenshot.expect" washtown-render-failed.png || exit 1
