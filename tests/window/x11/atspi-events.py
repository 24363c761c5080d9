#!/usr/bin/env python3
"""Listens, as a screen reader does, to the value and description changes and announcements
of the application with the given process id, and prints each as one JSON
object per line with what a listener reads at that moment: the source's
role, name, value and description, and the text the event carries. Prints "ready"
once it listens; ends after the given number of seconds."""
import json
import sys

import pyatspi
from gi.repository import GLib


def main():
    pid, seconds = int(sys.argv[1]), float(sys.argv[2])

    def report(event):
        try:
            source = event.source
            if source.get_process_id() != pid:
                return
            entry = {"type": event.type, "role": source.getRoleName(), "name": source.name or "",
                     "description": source.description or "", "detail1": event.detail1}
            try:
                entry["value"] = source.queryValue().currentValue
            except NotImplementedError:
                pass
            if isinstance(event.any_data, str):
                entry["text"] = event.any_data
            print(json.dumps(entry, ensure_ascii=False), flush=True)
        except Exception as error:  # a source gone meanwhile
            print(json.dumps({"type": "error", "text": str(error)}), flush=True)

    pyatspi.Registry.registerEventListener(report, "object:property-change:accessible-value",
                                           "object:property-change:accessible-description",
                                           "object:announcement")
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
