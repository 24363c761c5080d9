#!/usr/bin/env python3
"""Prints the accessibility tree of the application with the given process id
as a screen reader sees it over AT-SPI: one JSON object per line with role,
name, description and, where there is one, the numeric value with its
minimum, maximum and step, and its states."""
import json
import sys
import time

import pyatspi


def find_application(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def walk(node, depth, out):
    entry = {
        "depth": depth,
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates()),
    }
    try:
        value = node.queryValue()
        entry["value"] = value.currentValue
        entry["minimum"] = value.minimumValue
        entry["maximum"] = value.maximumValue
        entry["step"] = value.minimumIncrement
    except NotImplementedError:
        pass
    out.append(entry)
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    app = find_application(pid, 20)
    if app is None:
        print("application %d not found on the accessibility bus" % pid, file=sys.stderr)
        return 1
    out = []
    walk(app, 0, out)
    for entry in out:
        print(json.dumps(entry, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
