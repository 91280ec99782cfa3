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
    shoot_at_quality "$bin" "$quality" 120 "$here/mirror" 10 "$dir/mirror-$quality.png" || exit 1
    check_shot "$check" "$dir/mirror-$quality.png" "$here/mirror-$quality.expect" "washtown-mirror-$quality-failed.png" || exit 1
done
