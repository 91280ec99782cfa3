#!/bin/sh
# The failed panel of the real gameplay scene under Xvfb (software OpenGL), once for a time-up that
# offers the continue video and once for a drowning that does not: the panel, its buttons and the
# continue button only where it belongs. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; shot="$2"; check="$3"; content="$4"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.gamefail
make_scratch_dir
failures=0
for run in "continue|0.2 1 Time up!" "nocontinue|0.2 4 Drowned!!! Beware of sea Water."; do
    name=${run%%|*}; request=${run#*|}
    mkdir -p "$dir/$name"
    # A stored "Manual Car Wash" level: it has no briefing, so the panel shows over plain play.
    for pref in "Mode string challange" "LEVEL int 40" "selectMode int 2"; do
        # shellcheck disable=SC2086
        "$bin" prefs set $pref --data-dir "$dir/$name" >/dev/null || { echo "FAIL prefs set $pref"; exit 1; }
    done
    run_in_window 180 1280x720 \
        "$shot" "$content" "$dir/$name" "$dir/$name.png" "$request" >"$dir/$name.out" 2>&1 || {
        echo "FAIL $name: the screenshot run failed"; cat "$dir/$name.out"; failures=$((failures + 1)); continue
    }
    check_shot "$check" "$dir/$name.png" "$here/gamefail-$name.expect" "washtown-gamefail-$name.png" ||
        failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
