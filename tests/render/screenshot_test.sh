#!/bin/sh
# Plays the fixture town in a real window under Xvfb (software OpenGL), takes a screenshot and
# checks that the sky, the ground, the box and the textured sign show where they belong.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "render.screenshot: xvfb-run is not installed; skipped"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" play --screenshot "$dir/town.png" --frames 20 --content "$here/fixture" --data-dir "$dir/data" \
    >"$dir/out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL the screenshot run exited $status"; cat "$dir/out"
    exit 1
fi
"$check" "$dir/town.png" "$here/screenshot.expect" || {
    keep="${TMPDIR:-/tmp}/washtown-render-failed.png"
    cp "$dir/town.png" "$keep" && echo "the screenshot is kept in $keep"
    exit 1
}
