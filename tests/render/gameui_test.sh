#!/bin/sh
# Plays a stored "Manual Car Wash" level (40, which begins by driving to a parking slot) in a real
# window under Xvfb (software OpenGL) and checks the HUD's colours where its widgets belong: the
# hit-counter badges, the timer, the pause button and the minimap. The game starts on the first
# scene of its build list, so the run uses the game's content through a folder whose project
# settings list the gameplay scene first. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; check="$2"; content="$3"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.gameui
make_scratch_dir
mkdir -p "$dir/content" "$dir/data"
for part in assets scenes templates; do ln -s "$content/$part" "$dir/content/$part"; done
sed 's/"buildList": *\[[^]]*\]/"buildList": ["GameplayFinal"]/' "$content/project.json" >"$dir/content/project.json"
grep -q '"buildList": \["GameplayFinal"\]' "$dir/content/project.json" || {
    echo "FAIL could not put GameplayFinal first in the build list of $content/project.json"; exit 1
}
for pref in "Mode string challange" "LEVEL int 40" "selectMode int 2"; do
    # shellcheck disable=SC2086
    "$bin" prefs set $pref --data-dir "$dir/data" >/dev/null || { echo "FAIL prefs set $pref"; exit 1; }
done
run_in_window 170 1280x720 \
    "$bin" play --screenshot "$dir/hud.png" --frames 40 --content "$dir/content" --data-dir "$dir/data" \
    >"$dir/out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL the screenshot run exited $status"; cat "$dir/out"
    exit 1
fi
check_shot "$check" "$dir/hud.png" "$here/gameui.expect" washtown-gameui-failed.png || exit 1
