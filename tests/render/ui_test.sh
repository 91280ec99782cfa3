#!/bin/sh
# Draws hand-made UI lists in a window wider than the 1280x720 reference under Xvfb (software
# OpenGL) and checks the letterbox, the fills, a sprite and aligned texts pixel by pixel.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "render.ui: xvfb-run is not installed; skipped"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Its own range of display numbers, so that it does not race the screenshot test for one.
if ! LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n 150 -s "-screen 0 1600x720x24" \
        "$bin" "$dir/ui.png" "$here/fixture/assets/textures" >"$dir/out" 2>&1; then
    echo "FAIL the UI drawing run failed"; cat "$dir/out"
    exit 1
fi
"$check" "$dir/ui.png" "$here/ui.expect" || {
    keep="${TMPDIR:-/tmp}/washtown-ui-failed.png"
    cp "$dir/ui.png" "$keep" && echo "the screenshot is kept in $keep"
    exit 1
}
