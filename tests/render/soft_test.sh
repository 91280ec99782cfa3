#!/bin/sh
# Plays the soft particles' fixture (tests/render/soft) in a real window under Xvfb (software
# OpenGL) at medium quality, where the scene is drawn into a smaller target whose depth the
# particles read, and at high, where it is not: at medium the puff hanging just off the wall has
# faded into the wall's grey, at high it shows whole; the puff well before the wall shows whole in
# both. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.soft
make_scratch_dir
for quality in 3 6; do
    shoot_at_quality "$bin" "$quality" 125 "$here/soft" 10 "$dir/soft-$quality.png" || exit 1
    check_shot "$check" "$dir/soft-$quality.png" "$here/soft-$quality.expect" "washtown-soft-$quality-failed.png" || exit 1
done
