#!/bin/sh
# Plays the fixture town (tests/render/fixture) at each stored Quality, 1, 3 and 6, in a real window
# under Xvfb (software OpenGL) and checks each picture: the sky, the lawn, the box, the sign and the
# badge where they belong at every level (screenshot.expect), the box's shadow on the lawn at 3 and 6
# (quality-shadowed.expect) and the same lawn sunlit at 1 (quality-unshadowed.expect).
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.quality
make_scratch_dir
failures=0
for quality in 1 3 6; do
    shoot_at_quality "$bin" "$quality" 210 "$here/fixture" 20 "$dir/quality-$quality.png" || exit 1
    shadow=quality-shadowed.expect
    [ "$quality" -eq 1 ] && shadow=quality-unshadowed.expect
    for expect in screenshot.expect "$shadow"; do
        check_shot "$check" "$dir/quality-$quality.png" "$here/$expect" "washtown-quality-$quality.png" ||
            { echo "FAIL at quality $quality: $expect"; failures=$((failures + 1)); }
    done
done
[ "$failures" -eq 0 ]
