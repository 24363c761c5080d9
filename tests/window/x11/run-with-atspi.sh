#!/usr/bin/env bash
# Runs a program on a private session bus with the accessibility bus (started
# on demand by D-Bus), under Xvfb with openbox; Qt's bridge is always on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
exec dbus-run-session -- "$here/run-under-xvfb.sh" "$@"
