#!/bin/sh
# The failed panel of the real gameplay scene under Xvfb (software OpenGL), once for a time-up that
# offers the continue video and once for a drowning that does not: the panel, its buttons and the
# continue button only where it belongs. Exits 77 (skipped) when xvfb-run is not installed.
set -u
bin="$1"; shot="$2"; check="$3"; content="$4"; here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "render.gamefail: xvfb-run is not installed; skipped"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
for run in "continue|0.2 1 Time up!" "nocontinue|0.2 4 Drowned!!! Beware of sea Water."; do
    name=${run%%|*}; request=${run#*|}
    mkdir -p "$dir/$name"
    # A stored "Manual Car Wash" level: it has no briefing, so the panel shows over plain play.
    for pref in "Mode string challange" "LEVEL int 40" "selectMode int 2"; do
        # shellcheck disable=SC2086
        "$bin" prefs set $pref --data-dir "$dir/$name" >/dev/null || { echo "FAIL prefs set $pref"; exit 1; }
    done
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n 180 -s "-screen 0 1280x720x24" \
        "$shot" "$content" "$dir/$name" "$dir/$name.png" "$request" >"$dir/$name.out" 2>&1 || {
        echo "FAIL $name: the screenshot run failed"; cat "$dir/$name.out"; failures=$((failures + 1)); continue
    }
    "$check" "$dir/$name.png" "$here/gamefail-$name.expect" || {
        keep="${TMPDIR:-/tmp}/washtown-gamefail-$name.png"
        cp "$dir/$name.png" "$keep" && echo "the screenshot is kept in $keep"
        failures=$((failures + 1))
    }
done
[ "$failures" -eq 0 ]
