# Sourced by the run scripts: what the tests under a real X server need.
# `need` notes a missing command; `end_if_missing` then names every missing
# tool on one line and ends the script with status 77, which ctest reports
# as a skip, or with status 1 when BEUGUNG_REQUIRE_X11=1 asks that these
# tests run (./dev test does, as it installs the tools).

missing=()

# need COMMAND PACKAGE: COMMAND on the path, which Debian's PACKAGE brings.
need() {
    command -v "$1" >/dev/null 2>&1 || missing+=("$1 ($2)")
}

# need_python PYTHON: that interpreter with the AT-SPI bindings.
need_python() {
    if [ ! -x "$1" ]; then
        missing+=("python3 (python3, python3-pyatspi)")
    elif ! "$1" -c 'import pyatspi' >/dev/null 2>&1; then
        missing+=("pyatspi for $1 (python3-pyatspi)")
    fi
}

# need_x11: the X server, the window manager, the root-window reader that
# tells when it runs, and the tool that sends real keys and clicks.
need_x11() {
    need Xvfb xvfb
    need openbox openbox
    need xprop x11-utils
    need xdotool xdotool
}

# end_if_missing PROGRAM: what the test of PROGRAM lacks, if anything.
end_if_missing() {
    [ ${#missing[@]} -eq 0 ] && return 0
    local list
    list=$(printf '%s, ' "${missing[@]}")
    echo "$(basename "$1"): missing ${list%, } (./dev test installs them)"
    if [ "${BEUGUNG_REQUIRE_X11:-}" = 1 ]; then
        exit 1
    fi
    exit 77
}

# run_with_accessibility PROGRAM [ARG...]: PROGRAM under Xvfb with openbox on
# a private session bus, whose accessibility bus starts on demand, Qt's
# bridge always on. The runtime folder is one of its own: the accessibility
# bus puts its socket there (else in ~/.cache), where a test running beside
# this one would remove it.
run_with_accessibility() {
    local runtime
    runtime=$(mktemp -d)
    trap "rm -rf '$runtime'" EXIT
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 XDG_RUNTIME_DIR=$runtime
    dbus-run-session -- "$here/run-under-xvfb.sh" "$@"
}
