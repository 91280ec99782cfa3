#!/bin/sh
# The washtown command line as a player or tester uses it: a headless run leaves its files, the
# prefs tool round-trips values across processes, and bad input is refused with status 2.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

check() {  # check NAME EXPECTED-STATUS COMMAND...
    name="$1"; expected="$2"; shift 2
    "$@" >"$dir/out" 2>"$dir/err"
    status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAIL $name: status $status, expected $expected"; cat "$dir/out" "$dir/err"
        failures=$((failures + 1))
    fi
}
output_is() {  # output_is NAME TEXT
    if [ "$(cat "$dir/out")" != "$2" ]; then
        echo "FAIL $1: printed '$(cat "$dir/out")', expected '$2'"
        failures=$((failures + 1))
    fi
}

data="$dir/data"
check "headless run" 0 "$bin" --headless --seconds 2 --data-dir "$data"
[ -f "$data/prefs.sqlite" ] || { echo "FAIL headless run: no prefs.sqlite"; failures=$((failures + 1)); }
grep -q "stopped after 120 frames" "$data/washtown.log" || { echo "FAIL headless run: log"; cat "$data/washtown.log"; failures=$((failures + 1)); }
check "frames and dt" 0 "$bin" --headless --frames 3 --dt 0.5 --data-dir "$data"
grep -q "stopped after 3 frames, 1.5 s" "$data/washtown.log" || { echo "FAIL frames and dt"; failures=$((failures + 1)); }
[ -f "$data/washtown.log.old" ] || { echo "FAIL the earlier log is kept"; failures=$((failures + 1)); }

# The console carries warnings and errors only; the info lines are in the log, and on the console
# too with --verbose.
check "quiet console" 0 "$bin" --headless --frames 3 --data-dir "$data"
grep -q " info " "$dir/err" && { echo "FAIL quiet console: info lines on stderr"; cat "$dir/err"; failures=$((failures + 1)); }
grep -q "info \[app\] stopped after 3 frames" "$data/washtown.log" || { echo "FAIL quiet console: the log lost its info lines"; failures=$((failures + 1)); }
check "verbose console" 0 "$bin" --headless --frames 3 --verbose --data-dir "$data"
grep -q "info \[app\] stopped after 3 frames" "$dir/err" || { echo "FAIL verbose console: no info lines on stderr"; cat "$dir/err"; failures=$((failures + 1)); }
mkdir -p "$dir/damaged" && echo "not a database" >"$dir/damaged/prefs.sqlite"
check "warnings still show" 0 "$bin" --headless --frames 1 --data-dir "$dir/damaged"
grep -q " warning \[store\]" "$dir/err" || { echo "FAIL warnings still show: none on stderr"; cat "$dir/err"; failures=$((failures + 1)); }

check "set int" 0 "$bin" prefs set COINSEARNED int 5 --data-dir "$data"
check "get int" 0 "$bin" prefs get COINSEARNED --data-dir "$data"
output_is "get int" 5
check "set negative int" 0 "$bin" --data-dir "$data" prefs set LEVEL int -3
check "set float" 0 "$bin" prefs set Volume float 0.25 --data-dir "$data"
check "set string with blanks" 0 "$bin" prefs set Mode string "free  ride" --data-dir "$data"
check "list" 0 "$bin" prefs list --data-dir "$data"
output_is "list" "COINSEARNED int 5
LEVEL int -3
Mode string free  ride
Volume float 0.25"
check "get missing" 1 "$bin" prefs get NOPE --data-dir "$data"
check "not an int" 2 "$bin" prefs set LEVEL int 3x --data-dir "$data"
check "int too big" 2 "$bin" prefs set LEVEL int 4294967296 --data-dir "$data"
check "reset" 0 "$bin" prefs reset --data-dir "$data"
check "list after reset" 0 "$bin" prefs list --data-dir "$data"
output_is "list after reset" ""

# A value that cannot reach the file is refused with the reason, even to root.
mkdir -p "$dir/unsaved/prefs.sqlite"
check "set that is not saved" 1 "$bin" prefs set LEVEL int 3 --data-dir "$dir/unsaved"
grep -q "LEVEL was not saved: " "$dir/err" || { echo "FAIL set that is not saved: message"; cat "$dir/err"; failures=$((failures + 1)); }
check "reset that is not saved" 1 "$bin" prefs reset --data-dir "$dir/unsaved"

WASHTOWN_DATA_DIR="$dir/env" check "data folder from the environment" 0 "$bin" prefs set A int 1
[ -f "$dir/env/prefs.sqlite" ] || { echo "FAIL WASHTOWN_DATA_DIR not used"; failures=$((failures + 1)); }

check "headless in a named scene" 0 "$bin" --headless --frames 2 --scene GameplayFinal --data-dir "$data"
check "headless in a missing scene" 2 "$bin" --headless --frames 2 --scene Nowhere --data-dir "$data"
grep -q "no scene named Nowhere" "$dir/err" || { echo "FAIL missing scene: message"; cat "$dir/err"; failures=$((failures + 1)); }

check "version" 0 "$bin" --version
check "help" 0 "$bin" --help
for bad in "bogus" "--frobnicate" "--seconds" "--seconds -1" "--frames 1.5" "--dt 0" \
           "--seconds 1 --frames 2" "prefs" "prefs get" "prefs set K long 1" "play extra" "--data-dir" \
           "--screenshot" "--screenshot $dir/a.png --headless" "--screenshot $dir/a.png --frames 0" \
           "--screenshot $dir/a.png --seconds 1" "--dt 0.5" "validate --stats" "run x.script --screenshot a.png" \
           "--scene" "run x.script --scene Splash" "--headless --seconds 1e300 --dt 1e-300"; do
    # shellcheck disable=SC2086
    check "bad arguments: $bad" 2 "$bin" $bad
    grep -q "usage:" "$dir/err" || { echo "FAIL bad arguments: $bad: no usage"; failures=$((failures + 1)); }
done
touch "$dir/file"
check "screenshot into a missing folder" 2 "$bin" play --screenshot "$dir/nowhere/shot.png" --data-dir "$data"
grep -q "no folder $dir/nowhere" "$dir/err" || { echo "FAIL screenshot folder: message"; cat "$dir/err"; failures=$((failures + 1)); }
[ -d "$dir/nowhere" ] && { echo "FAIL screenshot folder made"; failures=$((failures + 1)); }

# Without a display the window cannot open: one line that says so and how to play headless.
check "play without a display" 2 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" play --frames 1 --data-dir "$dir/nodisplay"
grep -q "no display" "$dir/err" && grep -q "washtown play --headless" "$dir/err" ||
    { echo "FAIL no display: message"; cat "$dir/err"; failures=$((failures + 1)); }
[ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "FAIL no display: more than one line"; cat "$dir/err"; failures=$((failures + 1)); }
[ -e "$dir/nodisplay" ] && { echo "FAIL no display: a data folder was made"; failures=$((failures + 1)); }

check "stats headless" 0 "$bin" --headless --frames 5 --stats --data-dir "$data"
grep -Eq '^stats: 5 frames, median frame time [0-9.]+ ms, peak memory [0-9.]+ MB$' "$dir/out" ||
    { echo "FAIL stats headless: output"; cat "$dir/out"; failures=$((failures + 1)); }

check "data folder is a file" 2 "$bin" --headless --frames 1 --data-dir "$dir/file/x"

# Content: the game's own folder is sound; a copy with a misspelt reference is refused, naming the
# file and the place in it, and the game will not start on it.
content="$(dirname "$0")/../../content"
check "validate the game's content" 0 "$bin" validate "$content"
cp -r "$content" "$dir/content"
cat >"$dir/content/scenes/Yard.json" <<'JSON'
{ "objects": [ { "name": "Yard", "children": [ { "template": "props/bollard" } ] } ] }
JSON
mkdir -p "$dir/content/templates/props"
echo '{ "name": "Bollard" }' >"$dir/content/templates/props/bollard.json"
check "validate a copy with a template" 0 "$bin" validate "$dir/content"
# The stored navigation mesh follows the town: a wall moved in the copy makes validate name the
# file and the tool to run; the tool bakes it again and validate is content.
sed -i 's|"size": \[540, 1, 600\]|"size": [540, 1, 590]|' "$dir/content/templates/town/Town.json"
check "validate a stale navigation mesh" 2 "$bin" validate "$dir/content"
grep -q "nav/Town.navmesh: baked from other colliders or settings than .*run \`washtown bake-nav\`" "$dir/err" ||
    { echo "FAIL stale navigation mesh: message"; cat "$dir/err"; failures=$((failures + 1)); }
check "bake the navigation mesh" 0 "$bin" bake-nav "$dir/content"
grep -q "nav/Town.navmesh: [0-9]* polygons" "$dir/out" || { echo "FAIL bake-nav: output"; cat "$dir/out"; failures=$((failures + 1)); }
check "validate after the bake" 0 "$bin" validate "$dir/content"
rm "$dir/content/nav/Town.navmesh"
check "validate without the stored mesh" 2 "$bin" validate "$dir/content"
grep -q "cannot read .*Town.navmesh" "$dir/err" || { echo "FAIL missing navigation mesh: message"; cat "$dir/err"; failures=$((failures + 1)); }
check "bake it back" 0 "$bin" bake-nav "$dir/content"
check "bake-nav takes one folder" 2 "$bin" bake-nav "$dir/content" "$dir"
sed -i 's|props/bollard"|props/bolard"|' "$dir/content/scenes/Yard.json"
check "validate a misspelt reference" 2 "$bin" validate "$dir/content"
grep -q 'scenes/Yard.json: /objects/0/children/0/template: unknown template "props/bolard"' "$dir/err" ||
    { echo "FAIL misspelt reference: message"; cat "$dir/err"; failures=$((failures + 1)); }
check "play refuses bad content" 2 "$bin" --headless --frames 1 --data-dir "$data" --content "$dir/content"
grep -q 'unknown template "props/bolard"' "$dir/err" || { echo "FAIL play on bad content: message"; failures=$((failures + 1)); }

# Traffic: a road node without its next node and a pool larger than its templates are refused,
# each named with its file and place.
cp -r "$content" "$dir/traffic"
sed -i '0,/"nextNode": "#RoadNodeX0Z25",/{/"nextNode": "#RoadNodeX0Z25",/d}' "$dir/traffic/templates/traffic/RoadNodes.json"
sed -i 's/"maxVehicles": 20,/"maxVehicles": 21,/' "$dir/traffic/scenes/GameplayFinal.json"
check "validate broken traffic" 2 "$bin" validate "$dir/traffic"
grep -q 'scenes/GameplayFinal.json: RoadNodes/RoadNodeX0Z0 (RoadNode).nextNode: the next node is missing' "$dir/err" &&
    grep -q 'Traffic (TrafficController).maxVehicles: 21 cars need template indices up to 20, beyond the templates array (it holds 20)' "$dir/err" ||
    { echo "FAIL broken traffic: messages"; cat "$dir/err"; failures=$((failures + 1)); }

# Scenario scripts: passed, failed on its line, malformed.
printf 'wait 0.5\nexpect scene Splash\n' >"$dir/pass.script"
check "run a passing script" 0 "$bin" run "$dir/pass.script"
printf 'wait 0.1\nexpect scene Splash\nexpect scene MenuScene\n' >"$dir/fail.script"
check "run a failing script" 1 "$bin" run "$dir/fail.script"
grep -q "fail.script:3: expectation failed: expect scene MenuScene" "$dir/out" ||
    { echo "FAIL failing script: output"; cat "$dir/out"; failures=$((failures + 1)); }
printf 'wait 0.1\nfrobnicate\n' >"$dir/bad.script"
check "run a malformed script" 2 "$bin" run "$dir/bad.script"
grep -q "bad.script:2:" "$dir/out" || { echo "FAIL malformed script: output"; cat "$dir/out"; failures=$((failures + 1)); }
check "run a missing script" 2 "$bin" run "$dir/nothing.script"
printf 'pref LEVEL int 27\nwait 0.1\nexpect pref LEVEL == 27\n' >"$dir/pref.script"
check "run with a data folder" 0 "$bin" run "$dir/pref.script" --data-dir "$dir/rundata"
check "the run's store stays" 0 "$bin" prefs get LEVEL --data-dir "$dir/rundata"
output_is "the run's store stays" 27

# The monkey: random play that passes where nothing goes wrong, and fails with its seed where a
# click logs an error.
check "monkey in the menu" 0 "$bin" monkey --scene MenuScene --seconds 3 --seed 4
grep -q "monkey: MenuScene, seed 4: 180 frames" "$dir/out" || { echo "FAIL monkey: summary"; cat "$dir/out"; failures=$((failures + 1)); }
check "monkey in a level" 0 "$bin" monkey --level 27 --seconds 2 --seed 4 --data-dir "$dir/monkeydata"
check "the monkey stored the level" 0 "$bin" prefs get selectMode --data-dir "$dir/monkeydata"
output_is "the monkey stored the level" 1
fixture="$(dirname "$0")/monkey-fixture"
check "monkey finds an error" 1 "$bin" monkey --content "$fixture" --seconds 30 --seed 5
grep -q "no scene named 'Nowhere'" "$dir/out" && grep -q "replay with: washtown monkey --content $fixture --seconds 30 --seed 5" "$dir/out" ||
    { echo "FAIL monkey error: report"; cat "$dir/out"; failures=$((failures + 1)); }
check "monkey at a missing level" 2 "$bin" monkey --level 47 --seconds 1 --seed 1
for bad in "monkey --seconds 1" "monkey --seed 1" "monkey --scene MenuScene --level 2 --seconds 1 --seed 1" \
           "monkey --frames 3 --seed 1" "monkey --seconds 1 --seed -1" "--seed 1" "play --level 3" "monkey x --seconds 1 --seed 1"; do
    # shellcheck disable=SC2086
    check "bad arguments: $bad" 2 "$bin" $bad
done

# Autoplay: a level played to its end with a player's inputs, its report as JSON; a level that cannot
# be, or a list that is no list, is a usage error.
check "autoplay a level" 0 "$bin" autoplay 4 --headless --report "$dir/autoplay.json"
grep -q "autoplay: level 4 finished" "$dir/out" || { echo "FAIL autoplay: line"; cat "$dir/out"; failures=$((failures + 1)); }
grep -q '"level": 4, "finished": true' "$dir/autoplay.json" && grep -q '"finished": 1' "$dir/autoplay.json" ||
    { echo "FAIL autoplay: report"; cat "$dir/autoplay.json"; failures=$((failures + 1)); }
# The manual car wash's garage choice is stored as the menu stores it: the paint tasks take their
# body from it.
check "autoplay a paint level's vehicle" 0 "$bin" autoplay 37 --headless --vehicle 1 --data-dir "$dir/paint"
check "the paint body stored" 0 "$bin" prefs get SELECTEDPlayerDirt --data-dir "$dir/paint/level37"
output_is "the paint body stored" "1"
for bad in "autoplay" "autoplay 0" "autoplay 47" "autoplay 3-1" "autoplay 1,x" "autoplay five" "autoplay 2 --jobs 0" \
           "autoplay 2 --seconds 3" "play --report x.json" "autoplay 1-50" \
           "autoplay 2 --report" "autoplay 2 --seed --jobs 2"; do
    # shellcheck disable=SC2086
    check "bad arguments: $bad" 2 "$bin" $bad --headless
done

# An option's value is never the next option.
check "a value that is an option" 2 "$bin" autoplay 2 --report --headless
grep -q -- "--report needs a file to write" "$dir/err" || { echo "FAIL a value that is an option"; cat "$dir/err"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "cli: all checks passed"
[ "$failures" -eq 0 ]
