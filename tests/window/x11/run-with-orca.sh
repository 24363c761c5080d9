#!/usr/bin/env bash
# run-with-orca.sh PROGRAM [ARG...]: runs PROGRAM (the Orca test) on a private
# session bus with the accessibility bus, under Xvfb with openbox, so that it
# can start Debian's Orca and the program to be heard. Without the tools it
# skips (status 77), see needed-tools.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/needed-tools.sh"
need_x11
need dbus-run-session dbus
need orca orca
need speech-dispatcher speech-dispatcher
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || missing+=("the accessibility bus (at-spi2-core)")
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || missing+=("the dummy voice (speech-dispatcher)")
end_if_missing "$1"

run_with_accessibility "$@"
