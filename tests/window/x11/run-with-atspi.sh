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

run_with_accessibility "$@"
