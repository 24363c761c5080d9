#!/usr/bin/env bash
# run-with-atspi.sh PYTHON PROGRAM [ARG...]: runs PROGRAM on a private
# session bus with the accessibility bus (started on demand by D-Bus), under
# Xvfb with openbox; Qt's bridge is always on. PYTHON is the interpreter the
# program reads the tree with. Without the tools it skips (status 77), see
# needed-tools.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=$1
shift
. "$here/needed-tools.sh"
need_x11
need dbus-run-session dbus
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || missing+=("the accessibility bus (at-spi2-core)")
need_python "$python"
end_if_missing "$1"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
# A runtime folder of its own: the accessibility bus puts its socket there
# (else in ~/.cache), where a test running beside this one would remove it.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
dbus-run-session -- "$here/run-under-xvfb.sh" "$@"
