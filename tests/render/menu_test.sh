#!/bin/sh
# The menu's screens under Xvfb (software OpenGL): the main menu with its coins and Play, the
# coin store with its offers, the garage on a locked vehicle (padlock, price, Buy, the showroom
# behind), and the scenario grid with four levels open and the rest visibly locked. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; shot="$2"; check="$3"; content="$4"; here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/window_test_lib.sh
. "$here/window_test_lib.sh"
require_xvfb render.menu
make_scratch_dir
for pref in "policy int 1" "COINSEARNED int 2600" "FirstTimeGame int 0" "UNLOCKLEVEL int 4"; do
    # shellcheck disable=SC2086
    "$bin" prefs set $pref --data-dir "$dir" >/dev/null || { echo "FAIL prefs set $pref"; exit 1; }
done
run_in_window 200 1280x720 "$shot" "$content" "$dir" "$dir/menu" >"$dir/out" 2>&1 || {
    echo "FAIL: the screenshot run failed"; cat "$dir/out"; exit 1
}
failures=0
for screen in menu store garage levels; do
    check_shot "$check" "$dir/menu-$screen.png" "$here/menu-$screen.expect" "washtown-menu-$screen.png" ||
        failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
