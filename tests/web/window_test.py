#!/usr/bin/python3
"""The browser edition's window in headless Chromium, driven by real input.

  window_test.py --site build-web/site --layout build/tests/web/window-layout.json
                 --chains tests/window/chains.json [--screenshot docs/browser.png]

The page is served on a free loopback port and shown at 1280 x 1024. Keys,
mouse clicks, drags and touches go through the DevTools protocol's Input
domain, as a user's would. The places, sizes, texts and accessible names are
checked against window/FormLayout.h, the chains of handlers against the table
the desktop's ChainTest runs (tests/window/chains.json), the drawing against
the points of the desktop's pixel tests (tests/window/FiguresAtStart.h). The
build writes the window definition and those points as JSON
(beugung_layout_json); --layout names that file.

With --screenshot the window at the start after "Zur Simulation" is saved
there, clipped to the window (the picture in the README).

Exit status 77 (skipped) when the site is not built or Chromium is missing,
unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import base64
import json
import math
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402
import form_layout  # noqa: E402
import png  # noqa: E402

VIEWPORT = (1280, 1024)
FIRST_READOUT_LIMIT = 2000  # ms from navigation start
WHITE, YELLOW = (255, 255, 255), (255, 255, 0)
START_TRACE = ["FormCreate", "FormActivate", "BuildLattice", "DrawApparatus", "ComputeIntensity"]

# Keys as the DevTools protocol names them: key, code, Windows key code.
KEYS = {
    "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38), "ArrowRight": ("ArrowRight", 39),
    "ArrowDown": ("ArrowDown", 40), "PageUp": ("PageUp", 33), "PageDown": ("PageDown", 34),
    "Home": ("Home", 36), "End": ("End", 35), "Tab": ("Tab", 9), "Enter": ("Enter", 13), " ": ("Space", 32),
    "F3": ("F3", 114), "Escape": ("Escape", 27), "Backspace": ("Backspace", 8),
}
SHIFT = 8


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Page:
    """The window's page in the test's browser, with real input."""

    def __init__(self, browser, origin):
        self.browser, self.origin = browser, origin

    def eval(self, expression, timeout=60):
        return self.browser.evaluate(expression, timeout=timeout)

    def load(self, query="?trace&zoom=100", keep_journals=False):
        """A fresh page load, the page focused as a browser's front tab is;
        returns once the window shows its pictures and first readout. The
        window at its designed size unless the query says otherwise (the page
        fits it to the viewport by default)."""
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 1, "mobile": False})
        self.browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.browser.open(f"{self.origin}/index.html{query}",
                          "window.Beugung && document.getElementById('Edit2') "
                          "&& document.getElementById('Edit2').value !== ''", keep_journals=keep_journals)
        chromium.wait_for(lambda: self.eval("document.querySelectorAll('#Image1 svg, #Image2 svg').length === 2 "
                                            "&& document.fonts.status === 'loaded'"), 30, "the pictures and fonts")

    def trace(self):
        return self.eval("Beugung.trace()")

    def clear_trace(self):
        self.eval("Beugung.clearTrace()")

    def value(self, name):
        return self.eval(f"document.getElementById({json.dumps(name)}).value")

    def attribute(self, name, attribute):
        return self.eval(f"document.getElementById({json.dumps(name)}).getAttribute({json.dumps(attribute)})")

    def position(self, name):
        return int(self.attribute(name, "data-position"))

    def checked(self, name):
        return self.attribute(name, "aria-checked") == "true"

    def focused(self):
        return self.eval("document.activeElement ? document.activeElement.id : ''")

    def focus(self, name):
        self.eval(f"document.getElementById({json.dumps(name)}).focus()")

    def rect(self, name):
        return self.eval(f"(() => {{ const r = document.getElementById({json.dumps(name)}).getBoundingClientRect(); "
                         "return {left: r.left, top: r.top, width: r.width, height: r.height}; })()")

    def centre(self, name):
        r = self.rect(name)
        return r["left"] + r["width"] / 2, r["top"] + r["height"] / 2

    def key(self, key, modifiers=0):
        code, keycode = KEYS[key]
        common = {"key": key, "code": code, "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode,
                  "modifiers": modifiers}
        down = {"type": "rawKeyDown", **common}
        if key in (" ", "Enter"):
            down = {"type": "keyDown", "text": "\r" if key == "Enter" else " ", **common}
        self.browser.send("Input.dispatchKeyEvent", down)
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", **common})

    def type(self, text):
        for character in text:
            self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "text": character, "key": character})
            self.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": character})

    def mouse(self, kind, x, y, buttons=0):
        params = {"type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" or buttons else "none",
                  "buttons": buttons}
        if kind in ("mousePressed", "mouseReleased"):
            params["clickCount"] = 1
        self.browser.send("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, 1)
        self.mouse("mouseReleased", x, y)

    def click_control(self, name):
        x, y = self.centre(name)
        hit = self.eval(f"(() => {{ const e = document.elementFromPoint({x}, {y}); "
                        f"return e ? (e.closest('[id]') || e).id : ''; }})()")
        check(hit == name, f"a click at the middle of {name} ({x:.0f}, {y:.0f}) would reach {hit!r}")
        self.click(x, y)

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.browser.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = {**clip, "scale": 1}
        return base64.b64decode(self.browser.send("Page.captureScreenshot", params)["data"])

    def pixels(self):
        return png.Image(self.screenshot())


# ---------------------------------------------------------------------------
# The chains: the rows of chains.json performed with real input.

def set_position(page, name, target):
    """Moves the scroll bar with its keys; what the presses before the last
    one run is dropped, so that the trace is that of the last step, which
    lands on the target (or, beyond an end, presses against it)."""
    low, high = int(page.attribute(name, "data-min")), int(page.attribute(name, "data-max"))
    goal = min(max(target, low), high)

    def press(key):
        page.focus(name)  # a handler may have moved the focus
        page.key(key)

    if goal == page.position(name):
        if goal in (low, high):
            press("End" if goal == high else "Home")
            if target != goal:
                press("ArrowRight" if target > high else "ArrowLeft")
        return page.trace()
    # Page keys while far, arrows near; arrows only once a page overshoots.
    pages = True
    while abs(goal - page.position(name)) > 1:
        distance = goal - page.position(name)
        if pages and abs(distance) > 20:
            press("PageDown" if distance > 0 else "PageUp")
            pages = abs(goal - page.position(name)) < abs(distance) and (goal - page.position(name)) * distance > 0
        else:
            press("ArrowRight" if distance > 0 else "ArrowLeft")
    page.clear_trace()
    press("ArrowRight" if goal > page.position(name) else "ArrowLeft")
    check(page.position(name) == goal, f"{name} at {page.position(name)}, not {goal}")
    return page.trace()


def perform(page, step):
    """One step of a row; returns what it ran."""
    what = step[0]
    page.clear_trace()
    if what == "set":
        return set_position(page, step[1], step[2])
    if what == "click":
        name = step[1]
        if page.eval(f"document.getElementById({json.dumps(name)}).getClientRects().length === 0"):
            # A hidden button, clicked from code as on the desktop.
            page.eval(f"document.getElementById({json.dumps(name)}).click()")
        else:
            page.click_control(name)
        return page.trace()
    if what == "type":
        page.click_control(step[1])
        page.type(step[2])
        return page.trace()
    if what == "enter":
        page.click_control(step[1])
        page.eval(f"document.getElementById({json.dumps(step[1])}).select()")
        page.type(step[2])
        page.key("Enter")
        return page.trace()
    raise Failure(f"unknown step {step}")


def test_each_user_action_runs_its_chain(context):
    page = context.page
    page.load()
    check(page.trace() == START_TRACE, f"trace at start: {page.trace()}")
    rows = json.loads(Path(context.chains).read_text(encoding="utf-8"))["rows"]
    wrong = []
    for row in rows:
        ran = []
        for step in row["steps"]:
            if step[0] == "clearTrace":
                ran = []
            else:
                ran += perform(page, step)
        if ran != row["trace"]:
            wrong.append(f"{row['action']}: {ran}, expected {row['trace']}")
    check(not wrong, "\n  " + "\n  ".join(wrong))
    return f"{len(rows)} rows"


# ---------------------------------------------------------------------------
# The window as designed.

def css_rgb(text):
    found = re.fullmatch(r"rgba?\((\d+), (\d+), (\d+)(?:, [\d.]+)?\)", text)
    return tuple(int(v) for v in found.groups()) if found else text


def test_every_control_stands_where_the_definition_puts_it(context):
    page, layout = context.page, context.layout
    page.load()
    script = ("(() => { const out = {}; for (const e of document.querySelectorAll('[id]')) { "
              "const r = e.getBoundingClientRect(), s = getComputedStyle(e); "
              "out[e.id] = {left: r.left, top: r.top, width: r.width, height: r.height, display: s.display, "
              "parent: e.parentElement.closest('[id]') ? e.parentElement.closest('[id]').id : '', "
              "text: e.tagName === 'INPUT' ? null : e.textContent, fontSize: s.fontSize, fontWeight: s.fontWeight, "
              "family: s.fontFamily, color: s.color, background: s.backgroundColor, "
              "styleLeft: e.style.left, styleTop: e.style.top, styleWidth: e.style.width, "
              "styleHeight: e.style.height}; } return out; })()")
    shown = page.eval(script)
    marker_top = layout.marker_base_top - page.position("ProgressBar1")
    wrong = []
    for c in layout.controls:
        name = c["name"]
        if name not in shown:
            wrong.append(f"{name} is missing")
            continue
        s = shown[name]
        top = marker_top if name == "Panel3" else c["top"]  # the marker stands at the peak since activation
        if s["parent"] != ("" if c["parent"] == "Form1" else c["parent"]):
            wrong.append(f"{name} lies in {s['parent']!r}, not {c['parent']}")
        if name == "Button5":  # hidden: placed, but not rendered
            placed = (s["styleLeft"], s["styleTop"], s["styleWidth"], s["styleHeight"])
            if s["display"] != "none" or placed != tuple(f"{v}px" for v in (c["left"], top, c["width"], c["height"])):
                wrong.append(f"Button5: display {s['display']}, placed at {placed}")
            continue
        x, y = layout.page_origin(name)
        y += top - c["top"]
        if (s["left"], s["top"]) != (x, y):
            wrong.append(f"{name} at ({s['left']}, {s['top']}), not ({x}, {y})")
        if name.startswith("Label"):
            # Labels take the size of their text, as on the desktop.
            if s["width"] > c["width"] + 1 or s["height"] > c["height"] + 3:
                wrong.append(f"{name} is {s['width']} x {s['height']}, larger than {c['width']} x {c['height']}")
        elif (s["width"], s["height"]) != (c["width"], c["height"]):
            wrong.append(f"{name} is {s['width']} x {s['height']}, not {c['width']} x {c['height']}")
        if c["caption"] and not name.startswith("Edit") and s["text"] != c["caption"]:
            wrong.append(f"{name} says {s['text']!r}, not {c['caption']!r}")
        size, bold = c["fontPixels"], c["bold"]
        if (s["fontSize"], int(s["fontWeight"]) >= 700) != (f"{size}px", bold):
            wrong.append(f"{name}: font {s['fontSize']} weight {s['fontWeight']}, not {size}px bold={bold}")
        if not s["family"].strip('"').startswith("Liberation Sans"):
            wrong.append(f"{name}: font family {s['family']}")
        if c["textColour"] == WHITE and css_rgb(s["color"]) != WHITE:
            wrong.append(f"{name}: text colour {s['color']}, not white")
        if name.startswith("Panel") and css_rgb(s["background"]) != layout.rgb(c["colour"]):
            wrong.append(f"{name}: background {s['background']}, not {layout.rgb(c['colour'])}")
        if name.startswith(("Label", "RadioButton")) and css_rgb(s["background"]) != layout.panel_colour(name):
            wrong.append(f"{name}: background {s['background']}, not {layout.panel_colour(name)}")
    check(len(layout.controls) == 44, f"{len(layout.controls)} controls in FormLayout.h")
    check(not wrong, "\n  " + "\n  ".join(wrong))
    check(page.eval("document.title") == layout.caption, f"title {page.eval('document.title')!r}")
    check(page.eval("document.getElementById('Laden') === null"), "the loading note is still there")

    # Around and beyond the window the page is grey; beneath the info page
    # the separators are light lines.
    image = page.pixels()
    grey = (128, 128, 128)
    for x, y in ((layout.client_width + 5, 10), (10, layout.client_height + 5), (1270, 1010), (2, 2)):
        check(image.pixel(x, y) == grey, f"page at ({x}, {y}) is {image.pixel(x, y)}, not grey")
    page.click_control("Button6")
    image = page.pixels()
    for shape in ("Shape2", "Shape3"):
        x, y = layout.page_origin(shape)
        check(image.pixel(x, y + 50) == layout.rgb("LightGrey"), f"{shape}: {image.pixel(x, y + 50)}")
        check(image.pixel(x + 1, y + 50) == layout.rgb("Purple"), f"{shape} is wider than a pixel")
    return "44 controls"


def test_accessible_names_and_roles(context):
    page, layout = context.page, context.layout
    page.load()
    wrong = []
    # Where the words differ from what the button shows, the name begins with
    # what it shows, for voice control.
    in_the_browser = {"Button1": "\u03B2 = \u03B1, Beta gleich Alpha"}
    for control, (name, description) in layout.accessible.items():
        name = in_the_browser.get(control, name)
        if page.attribute(control, "aria-label") != name:
            wrong.append(f"{control}: aria-label {page.attribute(control, 'aria-label')!r}, not {name!r}")
        if description and page.attribute(control, "aria-description") != description:
            wrong.append(f"{control}: aria-description {page.attribute(control, 'aria-description')!r}")
    mismatched = page.eval("[...document.querySelectorAll('.tk-button')].filter((b) => b.getAttribute('aria-label') "
                           "&& !b.getAttribute('aria-label').startsWith(b.textContent.trim())).map((b) => b.id)")
    if mismatched:
        wrong.append(f"names that do not begin with the button's text: {mismatched}")
    roles = {"ScrollBar1": "slider", "RadioButton4": "radio", "ProgressBar1": "progressbar", "Panel2": "group",
             "Image1": "img", "PaintBox2": "img", "Shape2": "separator"}
    for control, role in roles.items():
        if page.attribute(control, "role") != role:
            wrong.append(f"{control}: role {page.attribute(control, 'role')!r}, not {role}")
    # The scroll bars' values as a screen reader reads them, in degrees and
    # volts, following them; the text once, as the value's, not again as a
    # description.
    values = {"ScrollBar2": ("54", "8", "640", "54 Volt"), "ScrollBar3": ("0", "0", "90", "0 Grad"),
              "ScrollBar1": ("50.7", "-90", "90", "50,7 Grad")}
    for control, (now, low, high, text) in values.items():
        spoken = tuple(page.attribute(control, a) for a in
                       ("aria-valuenow", "aria-valuemin", "aria-valuemax", "aria-valuetext"))
        if spoken != (now, low, high, text) or page.attribute(control, "aria-description"):
            wrong.append(f"{control}: {spoken}, description {page.attribute(control, 'aria-description')!r}")
    page.focus("ScrollBar3")
    page.key("ArrowLeft")
    if (page.attribute("ScrollBar3", "aria-valuenow"), page.attribute("ScrollBar3", "aria-valuetext")) != ("1", "1 Grad"):
        wrong.append(f"ScrollBar3 after Left: {page.attribute('ScrollBar3', 'aria-valuetext')!r}")
    # The new reading is announced politely through the live region.
    reading = "Intensität " + page.value("Edit2").replace(".", ",")
    if page.attribute("Ansage", "aria-live") != "polite":
        wrong.append(f"live region: aria-live {page.attribute('Ansage', 'aria-live')!r}")
    try:
        chromium.wait_for(lambda: page.eval("document.getElementById('Ansage').textContent") == reading, 5,
                          f"the announcement {reading!r}")
    except chromium.Timeout as timeout:
        wrong.append(str(timeout))
    page.focus("ScrollBar1")
    page.key("End")
    if page.attribute("ScrollBar1", "aria-valuetext") != "90 Grad" or page.position("ScrollBar1") != 900:
        wrong.append(f"ScrollBar1 after End: {page.attribute('ScrollBar1', 'aria-valuetext')!r}")
    # What Chromium's accessibility tree makes of them.
    tree = context.browser.send("Accessibility.getFullAXTree")["nodes"]
    named = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in tree}
    for expected in (("slider", "Einfallswinkel"), ("button", "Zur Simulation"), ("radio", "als Raumgitter"),
                     ("textbox", "Intensität"), ("progressbar", "Intensitätsanzeige")):
        if expected not in named:
            wrong.append(f"no {expected[0]} named {expected[1]!r} in the accessibility tree")
    check(not wrong, "\n  " + "\n  ".join(wrong))


# ---------------------------------------------------------------------------
# Start, activation, end.

def test_first_readout_within_two_seconds_and_one_activation(context):
    page = context.page
    times = []
    for _ in range(3):
        page.browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        page.browser.send("Page.navigate", {"url": f"{page.origin}/index.html?trace"})
        # Polled in the page: the moment is at most one poll late.
        times.append(page.eval(
            "new Promise((done) => { const look = () => { const e = document.getElementById('Edit2'); "
            "if (e && e.value !== '') done(performance.now()); else setTimeout(look, 5); }; look(); })",
            timeout=30))
        chromium.wait_for(lambda: page.eval("document.readyState === 'complete' && typeof Beugung === 'object'"),
                          30, "the page")
        check(page.trace() == START_TRACE, f"trace after loading: {page.trace()}")
    best = min(times)
    check(best < FIRST_READOUT_LIMIT, f"first readout {best:.0f} ms after navigation (best of {times})")

    # Going to another tab and back, and the window's focus events, do not
    # activate again.
    page.clear_trace()
    other = page.browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    page.browser.send("Target.activateTarget", {"targetId": other})
    page.browser.send("Target.closeTarget", {"targetId": other})
    page.browser.send("Page.bringToFront")
    page.eval("window.dispatchEvent(new FocusEvent('focus')); "
              "document.dispatchEvent(new Event('visibilitychange')); true")
    page.focus("Edit2")
    page.focus("ScrollBar3")
    check(page.trace() == [], f"focus changes ran {page.trace()}")
    return f"first readout after {best:.0f} ms (loads: {', '.join(f'{t:.0f}' for t in times)} ms)"


def test_activation_waits_for_the_focus(context):
    """A page loaded in a tab behind another shows the window but activates
    it only when its tab comes to the front, and then once."""
    page = context.page
    page.browser.send("Emulation.setFocusEmulationEnabled", {"enabled": False})
    other = page.browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    try:
        page.browser.send("Target.activateTarget", {"targetId": other})
        page.browser.open(f"{page.origin}/index.html?trace", "window.Beugung && document.getElementById('Edit2')")
        page.eval("Beugung.ready")
        check(not page.eval("document.hasFocus()"), "the page behind another tab has the focus")
        check(page.trace() == ["FormCreate"], f"trace behind another tab: {page.trace()}")
        check(page.value("Edit2") == "", "a readout before the activation")
        page.browser.send("Page.bringToFront")
        chromium.wait_for(lambda: page.value("Edit2") != "", 10, "the activation")
        check(page.trace() == START_TRACE, f"trace after coming to the front: {page.trace()}")
        page.browser.send("Target.activateTarget", {"targetId": other})
        page.browser.send("Page.bringToFront")
        chromium.wait_for(lambda: page.eval("document.hasFocus()"), 10, "the focus to come back")
        check(page.trace() == START_TRACE, f"trace after coming to the front again: {page.trace()}")
    finally:
        page.browser.send("Target.closeTarget", {"targetId": other})


def test_end_shows_the_ended_page_and_starts_again(context):
    page = context.page
    page.load()
    page.click_control("Button6")
    page.clear_trace()
    page.click_control("Button2")
    check(page.trace() == ["Button2Click"], f"Ende ran {page.trace()}")
    check(page.eval("document.getElementById('Panel1').getClientRects().length") == 0, "the window is still shown")
    text = page.eval("document.getElementById('Beendet').innerText")
    check("Die Simulation ist beendet." in text, f"the ended page says {text!r}")
    check(page.focused() == "NeuStarten", f"focus on {page.focused()!r}")
    # Tab stays usable; the window's controls are gone from it.
    page.key("Tab")
    check(page.focused() not in {c["name"] for c in context.layout.controls}, f"Tab reached {page.focused()!r}")
    page.focus("NeuStarten")
    page.key("Enter")
    chromium.wait_for(lambda: page.eval("document.getElementById('Beendet') === null && "
                                        "document.getElementById('Edit2') !== null && "
                                        "document.getElementById('Edit2').value !== ''"), 30, "the new start")
    check(page.trace() == START_TRACE, f"trace after the new start: {page.trace()}")


# ---------------------------------------------------------------------------
# Keys.

def test_scroll_bar_keys(context):
    page = context.page
    page.load()
    # Detector: tenths of a degree, large change 10.
    steps = [("ArrowLeft", 506, "50.6"), ("ArrowRight", 507, "50.7"), ("ArrowUp", 506, "50.6"),
             ("ArrowDown", 507, "50.7"), ("PageUp", 497, "49.7"), ("PageDown", 507, "50.7"),
             ("Home", -900, "-90"), ("ArrowLeft", -900, "-90"), ("End", 900, "90"), ("ArrowRight", 900, "90"),
             ("PageDown", 900, "90")]
    page.focus("ScrollBar1")
    wrong = []
    for key, position, readout in steps:
        page.key(key)
        if (page.position("ScrollBar1"), page.value("Edit1")) != (position, readout):
            wrong.append(f"{key}: {page.position('ScrollBar1')} / {page.value('Edit1')!r}, "
                         f"expected {position} / {readout!r}")
    check(page.focused() == "ScrollBar1", f"focus went to {page.focused()!r}")
    check(page.eval("window.scrollX + window.scrollY") == 0, "the keys scrolled the page")
    # A page's own script may send events without a key: they change nothing
    # and raise nothing (the suite fails on any error in the page).
    page.eval("for (const id of ['ScrollBar1', 'RadioButton3']) "
              "document.getElementById(id).dispatchEvent(new Event('keydown', {bubbles: true})); true")
    check(page.position("ScrollBar1") == 900, "a keyless event moved the scroll bar")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_radio_button_keys(context):
    page = context.page
    page.load()
    page.click_control("Button6")
    # Sensitivity: the arrows walk the group in creation order, wrapping.
    page.focus("RadioButton3")
    walk = [("ArrowDown", "RadioButton2"), ("ArrowRight", "RadioButton1"), ("ArrowDown", "RadioButton3"),
            ("ArrowUp", "RadioButton1"), ("ArrowLeft", "RadioButton2")]
    wrong = []
    for key, reached in walk:
        page.clear_trace()
        page.key(key)
        group = [name for name in ("RadioButton3", "RadioButton2", "RadioButton1") if page.checked(name)]
        if group != [reached] or page.focused() != reached:
            wrong.append(f"{key}: selected {group}, focus on {page.focused()!r}, expected {reached}")
        if page.trace() != [f"{reached}Click", "ComputeIntensity", "Button3Click"]:
            wrong.append(f"{key}: ran {page.trace()}")
    # Space on the selected button runs nothing.
    page.clear_trace()
    page.key(" ")
    if page.trace() != []:
        wrong.append(f"Space on the selected button ran {page.trace()}")
    # The crystal: the button reached takes the focus first, its handler then
    # passes it to the voltage.
    page.focus("RadioButton4")
    page.key("ArrowDown")
    if not page.checked("RadioButton5") or page.focused() != "ScrollBar2":
        wrong.append(f"RadioButton4, Down: RadioButton5 {page.checked('RadioButton5')}, focus {page.focused()!r}")
    check(page.eval("window.scrollX + window.scrollY") == 0, "the arrows scrolled the page")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def tab_walk(page, count, modifiers=0):
    seen = []
    for _ in range(count):
        page.key("Tab", modifiers)
        seen.append(page.focused())
    return seen


def test_tab_order_with_the_info_page_shown_and_hidden(context):
    """Tab walks the window in its order, then goes on through the page's
    bar and, with the panel open, the panel, back to the
    window; Shift+Tab the other way. No stop has a positive tabindex."""
    page, layout = context.page, context.layout
    page.load()
    check(page.focused() == "ScrollBar3", f"focus at start on {page.focused()!r}")

    def stops(info_shown):
        # A radio button only while selected; the hidden Button5 never;
        # Button6 only while the info page shows.
        return [n for n in layout.tab_order
                if n != "Button5" and (n != "Button6" or info_shown)
                and (not n.startswith("RadioButton") or page.checked(n))]

    # The bar's controls that take the focus (at 100 % "Verkleinern" is off).
    bar = page.eval("[...document.querySelectorAll('#Ansicht button, #Ansicht input')]"
                    ".filter((b) => !b.disabled).map((b) => b.id)")
    check("MesskurveOeffnen" in bar, f"the bar's controls {bar}")
    wrong = []
    for info_shown in (True, False):
        if not info_shown:
            page.click_control("Button6")
            page.focus("ScrollBar3")
        expected = stops(info_shown)
        forward = tab_walk(page, len(expected) - 1 + len(bar))
        if forward != expected[1:] + bar:
            wrong.append(f"Tab, info page {'shown' if info_shown else 'hidden'}: {forward}, expected "
                         f"{expected[1:] + bar}")
        backward = tab_walk(page, len(bar) - 1 + len(expected), SHIFT)
        if backward != list(reversed(expected + bar[:-1])):
            wrong.append(f"Shift+Tab: {backward}")
        page.focus("ScrollBar3")
    # With "Messkurve" open its panel follows the bar, and after it the
    # window comes again (through the browser's own controls).
    page.eval("document.getElementById('MesskurveOeffnen').click(); true")
    chromium.wait_for(lambda: page.eval("!!document.querySelector('.curve-panel:not([hidden])')"), 10, "the panel")
    page.focus(bar[-1])
    page.key("Tab")
    if not page.eval("!!document.activeElement.closest('.curve-panel')"):
        wrong.append(f"Tab from the bar reached {page.focused()!r}, not the panel")
    walked = []
    for _ in range(40):
        page.key("Tab")
        walked.append(page.focused())
        if walked[-1] == expected[0]:
            break
    if walked[-1:] != [expected[0]]:
        wrong.append(f"Tab through the panel never came back to the window: {walked}")
    positive = page.eval("[...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0).map((e) => e.id)")
    if positive:
        wrong.append(f"positive tabindex on {positive}")
    check(not wrong, "\n  " + "\n  ".join(wrong))


# ---------------------------------------------------------------------------
# Pointer: mouse and touch on the scroll bars.

def bar_geometry(page, name):
    r = page.rect(name)
    thumb = page.eval(f"(() => {{ const t = document.querySelector('#{name} .tk-thumb').getBoundingClientRect(); "
                      "return {left: t.left, width: t.width}; })()")
    return r, thumb


def test_scroll_bar_mouse(context):
    page = context.page
    page.load()
    page.click_control("Button6")
    r, thumb = bar_geometry(page, "ScrollBar2")
    y = r["top"] + r["height"] / 2
    arrow = r["height"]
    wrong = []

    def expect(what, position):
        if page.position("ScrollBar2") != position or page.value("Edit3") != str(position):
            wrong.append(f"{what}: {page.position('ScrollBar2')} / {page.value('Edit3')!r}, expected {position}")

    page.click(r["left"] + r["width"] - arrow / 2, y)
    expect("right arrow", 55)
    check(page.focused() == "ScrollBar2", f"a click left the focus on {page.focused()!r}")
    page.click(r["left"] + arrow / 2, y)
    expect("left arrow", 54)
    # The trough of the detector's bar (large change 10 tenths): toward the pointer.
    r1, thumb1 = bar_geometry(page, "ScrollBar1")
    y1 = r1["top"] + r1["height"] / 2
    page.click(thumb1["left"] + thumb1["width"] + 5, y1)
    if (page.position("ScrollBar1"), page.value("Edit1")) != (517, "51.7"):
        wrong.append(f"trough right of the thumb: {page.position('ScrollBar1')} / {page.value('Edit1')!r}")
    page.click(r1["left"] + arrow + 2, y1)
    if (page.position("ScrollBar1"), page.value("Edit1")) != (507, "50.7"):
        wrong.append(f"trough left of the thumb: {page.position('ScrollBar1')} / {page.value('Edit1')!r}")

    # A drag of the thumb reports every new position on the way.
    r, thumb = bar_geometry(page, "ScrollBar2")
    x = thumb["left"] + thumb["width"] / 2
    page.clear_trace()
    page.mouse("mouseMoved", x, y)
    page.mouse("mousePressed", x, y, 1)
    for dx in range(20, 400, 40):
        page.mouse("mouseMoved", x + dx, y + 30, 1)  # off the bar: the capture keeps the drag
    page.mouse("mouseReleased", x + 400, y + 30)
    expect("thumb dragged past the right end", 640)
    changes = page.trace().count("ScrollBar2Change")
    if changes < 5:
        wrong.append(f"the drag reported {changes} positions")

    # An arrow held down repeats until released.
    page.mouse("mouseMoved", r["left"] + arrow / 2, y)
    page.mouse("mousePressed", r["left"] + arrow / 2, y, 1)
    chromium.wait_for(lambda: page.position("ScrollBar2") <= 636, 10, "the held arrow to repeat")
    page.mouse("mouseReleased", r["left"] + arrow / 2, y)
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_scroll_bar_touch_and_pen(context):
    page = context.page
    page.load()
    page.click_control("Button6")
    r, thumb = bar_geometry(page, "ScrollBar3")
    y = r["top"] + r["height"] / 2
    # A tap on the left arrow: incidence 1.
    x = r["left"] + r["height"] / 2
    page.touch("touchStart", x, y)
    page.touch("touchEnd")
    check(page.position("ScrollBar3") == 89 and page.value("Edit5") == "1",
          f"after a tap on the left arrow: {page.position('ScrollBar3')} / {page.value('Edit5')!r}")
    # The thumb dragged by a finger to the left end: incidence 90.
    r, thumb = bar_geometry(page, "ScrollBar3")
    x = thumb["left"] + thumb["width"] / 2
    page.touch("touchStart", x, y)
    for dx in range(10, 260, 25):
        page.touch("touchMove", x - dx, y)
    page.touch("touchEnd")
    check(page.position("ScrollBar3") == 0 and page.value("Edit5") == "90",
          f"after the drag: {page.position('ScrollBar3')} / {page.value('Edit5')!r}")
    check(page.eval("window.scrollX + window.scrollY") == 0, "the touch scrolled the page")
    # A pen on the right arrow: one step.
    x = r["left"] + r["width"] - r["height"] / 2
    for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
        context.browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                          "buttons": buttons, "clickCount": 1, "pointerType": "pen"})
    check(page.position("ScrollBar3") == 1 and page.value("Edit5") == "89",
          f"after a pen on the right arrow: {page.position('ScrollBar3')} / {page.value('Edit5')!r}")


# ---------------------------------------------------------------------------
# Pixels: the drawing and the meter, against the desktop's pixel tests.

def desktop_points(context, name):
    """GunAtStart or DetectorAtStart of tests/window/FiguresAtStart.h."""
    return context.layout.figures[name]


def figure_problems(image, layout, points, what):
    """Points 0-5 (the box) white, 6-10 (arrow and beam) yellow, at the
    pixel each names: the pen is centred on that pixel's middle."""
    x0, y0 = layout.page_origin("PaintBox2")
    problems = []
    for n, (x, y) in enumerate(points):
        expected = WHITE if n <= 5 else YELLOW
        if image.pixel(x0 + x, y0 + y) != expected:
            problems.append(f"{what} point {n} ({x}, {y}): {image.pixel(x0 + x, y0 + y)}")
    return problems


def meter_problems(image, layout, page):
    """The bar and the marker in the strip: a frame of rgb(64, 64, 64), the
    bar round(fraction x trough) high in red, the grey trough above it, the
    marker's two white rows where Panel3 stands."""
    x0, y0 = layout.page_origin("ProgressBar1")
    meter = layout.by_name["ProgressBar1"]
    trough = meter["height"] - 2
    level = page.position("ProgressBar1")
    bar = round(level / layout.meter_max * trough)
    bottom = y0 + meter["height"] - 2
    marker = round(page.rect("Panel3")["top"])
    problems = []
    x = x0 + meter["width"] // 2
    if image.pixel(x0, y0 + 100) != (64, 64, 64):
        problems.append(f"meter frame {image.pixel(x0, y0 + 100)}")
    if bar > 0 and image.pixel(x, bottom - bar + 1) != (255, 0, 0):
        problems.append(f"top row of the bar ({bottom - bar + 1}): {image.pixel(x, bottom - bar + 1)}")
    if bottom - bar not in (marker, marker + 1) and image.pixel(x, bottom - bar) != (128, 128, 128):
        problems.append(f"row above the bar ({bottom - bar}): {image.pixel(x, bottom - bar)}")
    for dx in range(1, meter["width"] - 1):
        for row in (marker, marker + 1):
            if image.pixel(x0 + dx, row) != WHITE:
                problems.append(f"marker row {row} at {x0 + dx}: {image.pixel(x0 + dx, row)}")
    if image.pixel(x, marker - 1) == WHITE or image.pixel(x, marker + 2) == WHITE:
        problems.append("the marker is more than two rows high")
    return problems, level, marker


def test_drawing_at_the_start(context):
    page, layout = context.page, context.layout
    page.load()
    page.click_control("Button6")
    image = page.pixels()
    problems = figure_problems(image, layout, desktop_points(context, "GunAtStart"), "gun")
    problems += figure_problems(image, layout, desktop_points(context, "DetectorAtStart"), "detector")
    x0, y0 = layout.page_origin("Panel2")
    if image.pixel(x0 + 100, y0 + 300) != layout.rgb("Teal") or image.pixel(x0 + 500, y0 + 30) != layout.rgb("Purple"):
        problems.append(f"panels: {image.pixel(x0 + 100, y0 + 300)}, {image.pixel(x0 + 500, y0 + 30)}")
    meter, level, marker = meter_problems(image, layout, page)
    # As on the desktop after the activation: level 188, marker at 328 in the strip.
    if (level, marker - layout.page_origin("Panel4")[1]) != (188, 328):
        meter.append(f"level {level}, marker at {marker}")
    if context.screenshot:
        Path(context.screenshot).write_bytes(page.screenshot(
            {"x": 0, "y": 0, "width": layout.client_width, "height": layout.client_height}))
    check(not problems + meter, "\n  " + "\n  ".join(problems + meter))


def test_drawing_follows_the_pixel_ratio(context):
    """On a finer screen (or zoomed) the canvas gets the screen's pixels and
    the figures are drawn again at that scale."""
    page, layout = context.page, context.layout
    page.load()
    page.click_control("Button6")
    context.browser.send("Emulation.setDeviceMetricsOverride",
                         {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 2, "mobile": False})
    try:
        # The browser's zoom resizes the viewport too; the emulation does not.
        page.eval("window.dispatchEvent(new Event('resize')); true")
        size = page.eval("[document.getElementById('PaintBox2').width, document.getElementById('PaintBox2').height]")
        box = layout.by_name["PaintBox2"]
        check(size == [2 * box["width"], 2 * box["height"]], f"the canvas has {size} pixels at ratio 2")
        # The middle of the gun's beam, in the canvas's own pixels.
        gun = desktop_points(context, "GunAtStart")
        x, y = (gun[9][0] + gun[10][0]) // 2, (gun[9][1] + gun[10][1]) // 2
        colour = page.eval(f"Array.from(document.getElementById('PaintBox2').getContext('2d')"
                           f".getImageData({2 * x}, {2 * y}, 1, 1).data)")
        check(colour == [255, 255, 0, 255], f"the beam at ratio 2: {colour}")
    finally:
        context.browser.send("Emulation.setDeviceMetricsOverride",
                             {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 1, "mobile": False})


def rotated(points, degrees):
    """The upright figure turned about the pivot (its point 10) so that its
    top goes left by `degrees`, as the gun turns with the incidence."""
    px, py = points[10]
    a = math.radians(degrees)
    out = []
    for x, y in points:
        dx, dy = x - px, y - py
        out.append((round(px + dx * math.cos(a) + dy * math.sin(a)), round(py - dx * math.sin(a) + dy * math.cos(a))))
    return out


def test_what_the_description_shows(context):
    """At 1280 x 1024: the info page, the first readout beneath it, Left and
    Right before "Zur Simulation", then the simulation in that state."""
    page, layout = context.page, context.layout
    page.load()
    image = page.pixels()
    check(image.pixel(10, 690) == layout.rgb("Purple"), f"(10, 690) is {image.pixel(10, 690)} on the info page")
    check(page.value("Edit2") == "9.392", f"Edit2 reads {page.value('Edit2')!r}")
    check(page.focused() == "ScrollBar3", f"focus on {page.focused()!r}")

    page.key("ArrowLeft")
    state = (page.value("Edit5"), page.checked("RadioButton5"), page.checked("RadioButton4"), page.value("Edit2"))
    check(state == ("1", True, False, "0.061"), f"after Left: incidence, space, surface, intensity = {state}")
    page.key("ArrowRight")  # the crystal's handler passed the focus to the voltage
    check(page.value("Edit3") == "55", f"after Right: {page.value('Edit3')!r} V (focus on {page.focused()!r})")

    page.click_control("Button6")
    image = page.pixels()
    problems = figure_problems(image, layout, desktop_points(context, "DetectorAtStart"), "detector")
    problems += figure_problems(image, layout, rotated(desktop_points(context, "GunAtStart"), 1), "gun at 1°")
    meter, level, marker = meter_problems(image, layout, page)
    # The meter against the model: the level at 55 V, the marker at the
    # higher of 54 V and 55 V since the lattice switch reset it.
    readings = page.eval("Promise.all([54, 55].map((v) => Beugung.compute("
                         "{voltage: v, incidence: 1, detector: 50.7, lattice: 'space'})))")
    levels = [r["meter_level"]["hoch"] for r in readings]
    if page.value("Edit2") != readings[1]["intensity"]:
        meter.append(f"Edit2 {page.value('Edit2')!r}, compute says {readings[1]['intensity']!r}")
    if level != levels[1]:
        meter.append(f"meter level {level}, compute says {levels[1]}")
    if marker - layout.page_origin("Panel4")[1] != layout.marker_base_top - max(levels):
        meter.append(f"marker at {marker}, expected the peak {max(levels)}")
    check(not problems + meter, "\n  " + "\n  ".join(problems + meter))
    return f"meter level {level}, intensity {page.value('Edit2')}"


# ---------------------------------------------------------------------------
# "Ton": the meter as a sound.

TONE_KEY = "elektronenbeugung.ton"


def tone_hz(level):
    """The pitch for a meter level, as MeterTone.h gives it."""
    return 220.0 * 4.0 ** (level / 440)


def test_tone_follows_the_level(context):
    """F3 makes Web Audio's oscillator sound at the pitch of the meter's
    level, which rises up the flank of the maximum at 54 V; the choice is
    kept for the next load, where the sound waits for the user's first act."""
    page = context.page
    page.load()
    check(page.eval(f"localStorage.getItem('{TONE_KEY}')") is None, "a choice kept from before")
    tone = page.eval("Beugung.tone()")
    check(not tone["on"] and tone["context"] == "" and not tone["oscillator"], f"at the start: {tone}")
    page.click_control("Button6")
    page.clear_trace()
    page.focus("ScrollBar1")
    page.key("F3")
    tone = page.eval("Beugung.tone()")
    check(page.trace() == [], f"F3 ran {page.trace()}")
    check(tone["on"] and tone["playing"] and tone["oscillator"] and tone["context"] in ("running", "suspended"),
          f"after F3: {tone}")
    check(page.focused() == "ScrollBar1", f"F3 moved the focus to {page.focused()!r}")
    check(page.eval(f"localStorage.getItem('{TONE_KEY}')") == "1", "the choice is not kept")

    # From the minimum at 49.0 degrees up to 50.7: levels 1, 38, 122, 168, 188.
    pitches = []
    for position, level in ((490, 1), (495, 38), (500, 122), (503, 168), (507, 188)):
        set_position(page, "ScrollBar1", position)
        tone = page.eval("Beugung.tone()")
        check(abs(tone["frequency"] - tone_hz(level)) < 1e-9 and tone["levelFrequency"] == tone["frequency"],
              f"at {position}: {tone}, expected {tone_hz(level):.3f} Hz")
        if tone["context"] == "running":
            # The oscillator's own parameter glides there within milliseconds.
            chromium.wait_for(lambda: abs(page.eval("Beugung.tone().oscillatorFrequency") - tone_hz(level)) < 0.01,
                              5, f"the oscillator at {tone_hz(level):.3f} Hz")
        pitches.append(tone["frequency"])
    check(pitches == sorted(set(pitches)), f"the pitch does not rise: {pitches}")
    check(tone["markerTones"] >= 1 and tone["pings"] == tone["markerTones"], f"no marker tone at 188: {tone}")
    context_state = tone["context"]

    page.key("F3")
    tone = page.eval("Beugung.tone()")
    check(not tone["on"] and not tone["oscillator"], f"after the second F3: {tone}")
    check(page.eval(f"localStorage.getItem('{TONE_KEY}')") == "0", "switching off is not kept")

    # Kept on: the next load waits for the user before it makes a sound.
    page.eval(f"localStorage.setItem('{TONE_KEY}', '1'); true")
    page.load()
    tone = page.eval("Beugung.tone()")
    check(tone["on"] and tone["context"] == "" and not tone["oscillator"], f"on again before any act: {tone}")
    page.click_control("Button6")
    tone = page.eval("Beugung.tone()")
    check(tone["oscillator"] and tone["frequency"] == tone_hz(188), f"after the first click: {tone}")
    page.key("F3")
    page.eval(f"localStorage.removeItem('{TONE_KEY}'); true")
    return f"AudioContext {context_state}, {pitches[0]:.1f} to {pitches[-1]:.1f} Hz"


def test_typed_values_go_through_the_bars(context):
    """A value typed over a setting's readout moves its bar on Enter or when
    Tab leaves the field; one the bar cannot take is refused with a note
    beside the field, which shows the value again; Esc puts it back; the
    measured readouts take no typing; a tablet gets the number keyboard for
    the settings only."""
    page = context.page
    page.load()
    page.click_control("Button6")

    def type_over(name, text, then="Enter"):
        page.click_control(name)
        page.eval(f"document.getElementById({json.dumps(name)}).select()")
        page.type(text)
        if then:
            page.key(then)

    page.clear_trace()
    type_over("Edit3", "30")
    check((page.position("ScrollBar2"), page.value("Edit3"), page.value("Edit2")) == (30, "30", "0.002"),
          f"30 V typed: bar {page.position('ScrollBar2')}, readouts {page.value('Edit3')!r}, {page.value('Edit2')!r}")
    check(page.trace() == ["ScrollBar2Change", "ComputeIntensity"], f"30 V typed ran {page.trace()}")
    check(page.focused() == "Edit3", f"the focus went to {page.focused()!r}")
    check(page.eval("document.getElementById('Edit3Note')") is None, "a note for an accepted value")

    page.clear_trace()
    type_over("Edit3", "700")
    check((page.position("ScrollBar2"), page.value("Edit3"), page.trace()) == (30, "30", []),
          f"700 V typed: bar {page.position('ScrollBar2')}, readout {page.value('Edit3')!r}, ran {page.trace()}")
    note = page.eval("(() => { const n = document.getElementById('Edit3Note'); if (!n) return null; "
                     "const r = n.getBoundingClientRect(), s = getComputedStyle(n); "
                     "return {text: n.textContent, top: r.top, bottom: r.bottom, left: r.left, "
                     "shown: r.width > 0 && s.visibility === 'visible'}; })()")
    field = page.rect("Edit3")
    check(note is not None and note["text"] == "Erlaubt: 8 bis 640 V" and note["shown"], f"the note {note}")
    check(note["left"] == field["left"] and 0 < field["top"] - note["bottom"] <= 6,
          f"the note at {note}, not just above the field at {field}")
    check(page.attribute("Edit3", "aria-description") == "Erlaubt: 8 bis 640 V",
          f"the field's description {page.attribute('Edit3', 'aria-description')!r}")
    chromium.wait_for(lambda: page.eval("document.getElementById('Ansage').textContent")
                      == "Erlaubt: 8 bis 640 Volt", 5, "the note announced in words")
    page.type("4")
    check(page.eval("document.getElementById('Edit3Note')") is None, "the note stays after the next typing")
    page.key("Escape")
    check((page.value("Edit3"), page.trace()) == ("30", []), f"Esc: {page.value('Edit3')!r}, ran {page.trace()}")

    type_over("Edit3", "45", then="Tab")
    check((page.position("ScrollBar2"), page.focused()) == (45, "Edit4"),
          f"45 and Tab: bar {page.position('ScrollBar2')}, focus {page.focused()!r}")
    type_over("Edit1", "-12,3")
    check((page.position("ScrollBar1"), page.value("Edit1")) == (-123, "-12.3"),
          f"-12,3 degrees: {page.position('ScrollBar1')}, {page.value('Edit1')!r}")
    type_over("Edit5", "10")
    check((page.position("ScrollBar3"), page.checked("RadioButton5")) == (80, True), "10 degrees of incidence")

    wrong = []
    for name in ("Edit2", "Edit4"):
        before = page.value(name)
        page.clear_trace()
        type_over(name, "5")
        page.key("Backspace")
        if (page.value(name), page.trace(), page.focused()) != (before, [], name):
            wrong.append(f"{name}: {page.value(name)!r} (was {before!r}), ran {page.trace()}, focus {page.focused()!r}")
    modes = page.eval("['Edit5', 'Edit1', 'Edit3', 'Edit2', 'Edit4'].map((id) => { "
                      "const e = document.getElementById(id); return [e.readOnly, e.getAttribute('inputmode')]; })")
    if modes != [[False, "decimal"]] * 3 + [[True, None]] * 2:
        wrong.append(f"readOnly and inputmode of Edit5, Edit1, Edit3, Edit2, Edit4: {modes}")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_a_german_browser_reads_and_hears_german(context):
    """In a German browser the readouts take the comma; the bars' value
    texts have it in every browser. The page has its main landmark and a
    heading, no application role (Orca says its English name), and the same
    reading twice is announced twice."""
    page, browser = context.page, context.browser
    agent = page.eval("navigator.userAgent")
    browser.send("Emulation.setUserAgentOverride", {"userAgent": agent, "acceptLanguage": "de-DE"})
    browser.send("Emulation.setLocaleOverride", {"locale": "de-DE"})
    try:
        page.load()
        page.click_control("Button6")
        shown = (page.value("Edit2"), page.value("Edit1"), page.value("Edit4"),
                 page.attribute("ScrollBar1", "aria-valuetext"))
        check(shown == ("9,392", "50,7", "166,90", "50,7 Grad"), f"readouts and value text {shown}")
        structure = page.eval(
            "(() => { const main = document.querySelectorAll('main'), h1 = document.querySelectorAll('h1'); "
            "return {mains: main.length, headings: [...h1].map((h) => h.textContent), "
            "inside: ['Panel2', 'Ansage'].every((id) => main[0] && main[0].contains(document.getElementById(id))), "
            "application: document.querySelectorAll('[role=application]').length}; })()")
        check(structure == {"mains": 1, "headings": [page.eval("document.title")], "inside": True, "application": 0},
              f"the page's structure {structure}")

        set_position(page, "ScrollBar2", 69)
        at69 = page.value("Edit2")
        chromium.wait_for(lambda: page.eval("document.getElementById('Ansage').textContent").strip()
                          == f"Intensität {at69}", 5, f"the reading {at69} at 69 V")
        before = page.eval("document.getElementById('Ansage').textContent")
        page.key("ArrowRight")
        check(page.value("Edit2") == at69 == "0,001", f"69 V and 70 V read {at69!r} and {page.value('Edit2')!r}")
        chromium.wait_for(lambda: page.eval("document.getElementById('Ansage').textContent") != before, 5,
                          "the same reading announced again")
        check(page.eval("document.getElementById('Ansage').textContent").strip() == f"Intensität {at69}",
              "the second announcement")
    finally:
        browser.send("Emulation.setUserAgentOverride", {"userAgent": agent})
        browser.send("Emulation.setLocaleOverride", {})


TESTS = [test_every_control_stands_where_the_definition_puts_it, test_accessible_names_and_roles,
         test_first_readout_within_two_seconds_and_one_activation, test_activation_waits_for_the_focus,
         test_each_user_action_runs_its_chain, test_typed_values_go_through_the_bars, test_scroll_bar_keys, test_radio_button_keys,
         test_tab_order_with_the_info_page_shown_and_hidden, test_scroll_bar_mouse, test_scroll_bar_touch_and_pen,
         test_drawing_at_the_start, test_drawing_follows_the_pixel_ratio, test_what_the_description_shows, test_end_shows_the_ended_page_and_starts_again,
         test_tone_follows_the_level, test_a_german_browser_reads_and_hears_german]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--layout", dest="layout_file", type=Path, required=True,
                        help="the window definition as JSON, from beugung_layout_json")
    parser.add_argument("--chains", type=Path, required=True)
    parser.add_argument("--screenshot", type=Path)
    parser.add_argument("--only", help="run the tests whose names contain this")
    context = parser.parse_args(namespace=Context())

    status = chromium.missing_status("window_test", context.site)
    if status is not None:
        return status
    context.layout = form_layout.Layout(context.layout_file)
    tests = [test for test in TESTS if not context.only or context.only in test.__name__]
    return chromium.run_tests(tests, context, (Failure,), clean_page=True,
                              prepare=lambda c: setattr(c, "page", Page(c.browser, c.server.origin)))


if __name__ == "__main__":
    sys.exit(main())
