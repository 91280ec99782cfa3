#!/bin/sh
# Plays the mirror fixture (tests/render/mirror) in a real window under Xvfb (software OpenGL) at
# high and at low quality: at high the red box shows mirrored in the grey floor in front of it,
# at low the floor there is its own grey; the box itself and the sky are alike in both.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.mirror
make_scratch_dir
for quality in 6 1; do
    "$bin" prefs set Quality int "$quality" --data-dir "$dir/data-$quality" >/dev/null || exit 1
    run_in_window 120 1280x720 \
        "$bin" play --screenshot "$dir/mirror-$quality.png" --frames 10 --content "$here/mirror" \
        --data-dir "$dir/data-$quality" >"$dir/out" 2>&1
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL the screenshot run at quality $quality exited $status"; cat "$dir/out"
        exit 1
    fi
    check_shot "$check" "$dir/mirror-$quality.png" "$here/mirror-$quality.expect" "washtown-mirror-$quality-failed.png" || exit 1
done
