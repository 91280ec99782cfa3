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

WASHTOWN_DATA_DIR="$dir/env" check "data folder from the environment" 0 "$bin" prefs set A int 1
[ -f "$dir/env/prefs.sqlite" ] || { echo "FAIL WASHTOWN_DATA_DIR not used"; failures=$((failures + 1)); }

check "version" 0 "$bin" --version
check "help" 0 "$bin" --help
for bad in "bogus" "--frobnicate" "--seconds" "--seconds -1" "--frames 1.5" "--dt 0" \
           "--seconds 1 --frames 2" "prefs" "prefs get" "prefs set K long 1" "play extra" "--data-dir"; do
    # shellcheck disable=SC2086
    check "bad arguments: $bad" 2 "$bin" $bad
    grep -q "usage:" "$dir/err" || { echo "FAIL bad arguments: $bad: no usage"; failures=$((failures + 1)); }
done
touch "$dir/file"
check "data folder is a file" 2 "$bin" --headless --frames 1 --data-dir "$dir/file/x"

[ "$failures" -eq 0 ] && echo "cli: all checks passed"
[ "$failures" -eq 0 ]
