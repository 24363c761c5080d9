"""The window definition as the program has it: window/FormLayout.h (with the
colours of window/toolkit/TColor.h), read so that the browser's tests compare
the page with the same table the desktop is made from."""

import re
from pathlib import Path

_STRING = r'"((?:[^"\\]|\\.)*)"'


class Layout:
    def __init__(self, window_folder):
        folder = Path(window_folder)
        source = (folder / "FormLayout.h").read_text(encoding="utf-8")
        colours = (folder / "toolkit" / "TColor.h").read_text(encoding="utf-8") + source
        self.colours = {name: int(value, 0) for name, value in
                        re.findall(r"inline constexpr TColor (\w+) = (-?(?:0x[0-9A-Fa-f]+|\d+));", colours)}

        def number(name):
            found = re.search(rf"\b{name} = (-?\d+)", source)
            if not found:
                raise ValueError(f"FormLayout.h has no {name}")
            return int(found.group(1))

        self.client_width = number("ClientWidth")
        self.client_height = number("ClientHeight")
        self.marker_base_top = number("MarkerBaseTop")
        self.meter_max = number("MeterMax")
        self.caption = re.search(r"FormCaption = " + _STRING, source).group(1)

        self.controls = []
        for m in re.finditer(r"Control\{" + _STRING + r", " + _STRING + r", (\d+), (\d+), (\d+), (\d+), " + _STRING +
                             r", Font::(\w+), (\w+)\}", source):
            name, parent, left, top, width, height, caption, font, colour = m.groups()
            self.controls.append({"name": name, "parent": parent, "left": int(left), "top": int(top),
                                  "width": int(width), "height": int(height), "caption": caption,
                                  "font": font, "colour": colour})
        self.by_name = {c["name"]: c for c in self.controls}

        self.accessible = {}
        for m in re.finditer(r"AccessibleText\{" + _STRING + r", " + _STRING + r", " + _STRING + r"\}", source):
            control, name, description = m.groups()
            self.accessible[control] = (name, description)

        order = re.search(r"TabOrder = \{([^}]*)\}", source).group(1)
        self.tab_order = re.findall(_STRING, order)

    def rgb(self, colour_name):
        """(r, g, b) of a colour named in the definition; system colours as drawn."""
        value = self.colours[colour_name]
        value = {-1: 0x000000, -2: 0xFFFFFF}.get(value, value)
        return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)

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
        while control["colour"] == "ParentColor":
            control = self.by_name[control["parent"]]
        return self.rgb(control["colour"])
