# What the window tests share, sourced by each tests/render/*_test.sh: skipping where there is no
# X server to start, a scratch folder, a run in a window under Xvfb with software OpenGL, and a
# failed screenshot kept for a look. Each test passes its own display number, where xvfb-run
# starts looking for a free one, so that tests run side by side do not race for the same one.
# The functions' own variables start with an underscore so as not to clobber a test's.

# Exits 77 (CTest's "skipped") when xvfb-run is not installed. NAME is the test's CTest name.
require_xvfb() {
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "$1: xvfb-run is not installed; skipped"
        exit 77
    fi
}

# Sets dir to a fresh folder that goes when the script exits.
make_scratch_dir() {
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
}

# Runs COMMAND... in a WIDTHxHEIGHT window on a display from NUMBER up. Under the sanitizers
# (scripts/sanitize sets WASHTOWN_GL_PRELOAD to the software GL driver) the driver is loaded from
# the start and so stays to the end: unloaded at exit, what it still held would read as leaks.
run_in_window() {
    _window_number="$1"; _window_size="$2"; shift 2
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n "$_window_number" -s "-screen 0 ${_window_size}x24" \
        env ${WASHTOWN_GL_PRELOAD:+LD_PRELOAD="$WASHTOWN_GL_PRELOAD"} "$@"
}

# check_shot CHECK SHOT EXPECT KEEP_NAME: checks SHOT against EXPECT with CHECK; on a mismatch keeps the shot as KEEP_NAME in the temp
# folder, says where, and returns 1.
check_shot() {
    "$1" "$2" "$3" && return 0
    _kept_shot="${TMPDIR:-/tmp}/$4"
    cp "$2" "$_kept_shot" && echo "the screenshot is kept in $_kept_shot"
    return 1
}

# shoot_at_quality BIN QUALITY NUMBER FIXTURE FRAMES SHOT: stores QUALITY in its own data folder
# under dir and plays the fixture folder FIXTURE for FRAMES frames in a 1280x720 window, saving
# SHOT; on a failure says which step failed, with the run's output, and returns 1.
shoot_at_quality() {
    _shot_data="$dir/data-$2"
    "$1" prefs set Quality int "$2" --data-dir "$_shot_data" >/dev/null ||
        { echo "FAIL prefs set Quality $2"; return 1; }
    run_in_window "$3" 1280x720 "$1" play --screenshot "$6" --frames "$5" --content "$4" \
        --data-dir "$_shot_data" >"$dir/out" 2>&1 && return 0
    echo "FAIL the screenshot run at quality $2 exited $?"
    cat "$dir/out"
    return 1
}
