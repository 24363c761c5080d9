"""The window definition as the program has it: window/FormLayout.h and the
drawing's designed points (tests/window/FiguresAtStart.h), written as JSON by
the build (beugung_layout_json), so that the browser's tests compare the page
with the same tables the desktop is made and tested from."""

import json
from pathlib import Path


class Layout:
    def __init__(self, json_file):
        table = json.loads(Path(json_file).read_text(encoding="utf-8"))
        self.client_width = table["clientWidth"]
        self.client_height = table["clientHeight"]
        self.marker_base_top = table["markerBaseTop"]
        self.meter_max = table["meterMax"]
        self.caption = table["caption"]
        self.colours = {name: tuple(rgb) for name, rgb in table["colours"].items()}

        # Each control: name, parent, left, top, width, height, caption,
        # fontPixels, bold, textColour and colour, the colours as (r, g, b);
        # colour None where the control stands on its parent's colour.
        self.controls = table["controls"]
        for control in self.controls:
            control["textColour"] = tuple(control["textColour"])
            if control["colour"] is not None:
                control["colour"] = tuple(control["colour"])
        self.by_name = {c["name"]: c for c in self.controls}

        self.accessible = {t["control"]: (t["name"], t["description"]) for t in table["accessible"]}
        self.tab_order = table["tabOrder"]
        # The figures' screen points in PaintBox2 at the start angles.
        self.figures = {name: [tuple(p) for p in points] for name, points in table["figures"].items()}

    def rgb(self, colour):
        """(r, g, b) of a control's colour, or of a colour the definition names."""
        return self.colours[colour] if isinstance(colour, str) else colour

    def page_origin(self, name):
        """The control's top-left corner in page pixels: the client area starts
        at the page's corner, every control is placed in its parent."""
        x = y = 0
        while name != "Form1":
            control = self.by_name[name]
            x, y = x + control["left"], y + control["top"]
            name = control["parent"]
        return x, y

    def panel_colour(self, name):
        """What a control on its parent's colour stands on."""
        control = self.by_name[name]
        while control["colour"] is None:
            control = self.by_name[control["parent"]]
        return control["colour"]
