"""The browser edition in three engines: headless Chromium (DevTools
protocol), WebKitGTK, the engine family of Safari on iPads and iPhones
(WebDriver, webkit.py), and headless Firefox ESR (WebDriver BiDi,
firefox.py). The same checks run in each with the engine's own mouse and touch
input: where a press on the detector's scroll bar lands at the fitted zoom of
a laptop, at ?zoom=150 and on an upright tablet, and that the first reading
comes without a click into the page.

Where a press should land is worked out from the window definition and the
zoom the page set, never from the engine's boxes: WebKit reports those
unzoomed inside the zoomed window, and a test that asked them would repeat
the fault it is to find.

Exit status 77 (skipped) when the site is not built or an engine's tools are
missing, unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import json
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402
import firefox  # noqa: E402
import form_layout  # noqa: E402
import webkit  # noqa: E402


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


READY = ("window.Beugung && document.getElementById('Edit2') && document.querySelector('.tk-form') "
         "&& document.fonts.status === 'loaded'")


class Engine:
    """One browser behind the same few calls: eval, load at a viewport size,
    pointer input (steps as webkit.Browser.pointer takes them)."""

    def __init__(self, browser):
        self.browser = browser

    def eval(self, expression):
        return self.browser.evaluate(expression)


class ChromiumEngine(Engine):
    name = "Chromium"

    def load(self, url, width, height, touch=False):
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
        # As a front tab whose focus is still in the address bar.
        self.browser.send("Emulation.setFocusEmulationEnabled", {"enabled": False})
        self.browser.open(url, READY)

    def pointer(self, kind, steps):
        x = y = 0
        touching = False
        for step in steps:
            if step[0] == "move":
                x, y = step[1], step[2]
            if kind == "touch":
                if step[0] == "move" and not touching:
                    continue
                touching = step[0] != "up"
                if step[0] == "up":
                    self.browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
                else:
                    self.browser.send("Input.dispatchTouchEvent",
                                      {"type": "touchStart" if step[0] == "down" else "touchMove",
                                       "touchPoints": [{"x": x, "y": y, "id": 1}]})
                continue
            kinds = {"move": "mouseMoved", "down": "mousePressed", "up": "mouseReleased"}
            params = {"type": kinds[step[0]], "x": x, "y": y, "button": "left",
                      "buttons": 1 if step[0] == "down" else 0}
            if step[0] != "move":
                params["clickCount"] = 1
            self.browser.send("Input.dispatchMouseEvent", params)


class WebKitEngine(Engine):
    name = "WebKitGTK"

    def load(self, url, width, height, touch=False):
        self.browser.viewport(width, height)
        self.browser.open(url, READY)

    def pointer(self, kind, steps):
        self.browser.pointer(kind, steps)


class FirefoxEngine(WebKitEngine):
    name = "Firefox"


# ---------------------------------------------------------------------------

def placed(engine, name):
    """Where the window put a control, in its own pixels: the left, top,
    width and height it set on the control and its parents (the toolkit's
    SetBounds), with the page's zoom and scroll, scrolled into view first."""
    return engine.eval(
        f"(() => {{ const e = document.getElementById({json.dumps(name)}); "
        "e.scrollIntoView({block: 'center', inline: 'center'}); const form = document.querySelector('.tk-form'); let left = 0, top = 0; "
        "for (let at = e; at && at !== form; at = at.parentElement) "
        "{ left += parseFloat(at.style.left || '0'); top += parseFloat(at.style.top || '0'); } "
        "return {left, top, width: parseFloat(e.style.width), height: parseFloat(e.style.height), "
        "zoom: parseFloat(form.style.zoom || '1'), x: scrollX, y: scrollY, "
        "position: +e.dataset.position, min: +e.dataset.min, max: +e.dataset.max}; })()")


def centre(engine, name):
    """Viewport pixels of a control's middle."""
    p = placed(engine, name)
    return (p["left"] + p["width"] / 2) * p["zoom"] - p["x"], (p["top"] + p["height"] / 2) * p["zoom"] - p["y"]


def to_the_simulation(engine, layout):
    """A click on "Zur Simulation", which the info page at the start shows."""
    x, y = centre(engine, "Button6")
    engine.pointer("mouse", [("move", x, y), ("down",), ("up",)])
    chromium.wait_for(lambda: engine.eval("getComputedStyle(document.getElementById('Button6')).display === 'none' "
                                          "|| document.getElementById('Button6').offsetParent === null"), 10,
                      f"the info page to close after a click at ({x:.0f}, {y:.0f})")


class Bar:
    """A scroll bar's parts in viewport pixels, from the window definition, the
    zoom the page set and the page's scroll position."""

    def __init__(self, engine, layout, name):
        self.engine, self.name = engine, name
        state = placed(engine, name)
        control = layout.by_name[name]
        check((state["width"], state["height"]) == (control["width"], control["height"]),
              f"{name} is {state['width']} x {state['height']}, not as defined")
        self.zoom = state["zoom"]
        self.scroll = (state["x"], state["y"])
        self.left, self.top, self.width, self.height = state["left"], state["top"], state["width"], state["height"]
        self.arrow = min(self.height, self.width // 2)
        trough = self.width - 2 * self.arrow
        span = state["max"] - state["min"]
        self.thumb = self.arrow + round((state["position"] - state["min"]) / span * (trough - 26)) if span else self.arrow
        self.thumb_length = 26
        self.span = span

    def at(self, x):
        """Viewport pixels of the point x pixels into the bar, at its middle height."""
        return ((self.left + x) * self.zoom - self.scroll[0], (self.top + self.height / 2) * self.zoom - self.scroll[1])

    def position(self):
        return int(self.engine.eval(f"document.getElementById({json.dumps(self.name)}).dataset.position"))


def set_position(engine, name, position):
    """The bar's position through its keys' own path (Home, then Right), so that
    each press below starts from the same place."""
    engine.eval(f"(() => {{ const e = document.getElementById({json.dumps(name)}); "
                f"const key = (k) => e.dispatchEvent(new KeyboardEvent('keydown', {{key: k, bubbles: true}})); "
                f"key('Home'); for (let i = +e.dataset.position; i < {position}; ++i) key('ArrowRight'); "
                f"return +e.dataset.position; }})()")


SIZES = [("the fitted zoom of 1280 x 800", 1280, 800, ""),
         ("?zoom=150 in 1280 x 800", 1280, 800, "zoom=150"),
         ("an upright iPad (820 x 1180)", 820, 1180, "")]


def test_detector_bar_presses_land_where_they_are_drawn(context):
    engine, notes = context.engine, []
    for what, width, height, query in SIZES:
        engine.load(f"{context.origin}/index.html?{query}", width, height)
        zoom = engine.eval("parseFloat(document.querySelector('.tk-form').style.zoom)")
        to_the_simulation(engine, context.layout)
        wrong = []
        # Left arrow, right arrow, the trough left and right of the thumb:
        # 0,1 degree and 1 degree each way, from 50,7 degrees.
        for part, expected in (("left arrow", -1), ("right arrow", 1), ("trough left of the thumb", -10),
                               ("trough right of the thumb", 10)):
            set_position(engine, "ScrollBar1", 507)
            bar = Bar(engine, context.layout, "ScrollBar1")
            x = {"left arrow": bar.arrow / 2, "right arrow": bar.width - bar.arrow / 2,
                 "trough left of the thumb": (bar.arrow + bar.thumb) / 2,
                 "trough right of the thumb": (bar.thumb + bar.thumb_length + bar.width - bar.arrow) / 2}[part]
            px, py = bar.at(x)
            engine.pointer("mouse", [("move", px, py), ("down",), ("up",)])
            moved = bar.position() - 507
            if moved != expected:
                wrong.append(f"{part} at ({px:.0f}, {py:.0f}) moved {moved:+d}, not {expected:+d}")
        # A finger on the thumb drawn 40 viewport pixels to the left.
        set_position(engine, "ScrollBar1", 507)
        bar = Bar(engine, context.layout, "ScrollBar1")
        px, py = bar.at(bar.thumb + bar.thumb_length / 2)
        engine.pointer("touch", [("move", px, py), ("down",), ("move", px - 10, py), ("move", px - 25, py),
                                 ("move", px - 40, py), ("up",)])
        after = bar.position()
        # 40 viewport pixels are 40 / zoom pixels of the bar; its trough of
        # (width - 2 arrows - thumb) pixels spans the whole range.
        free = bar.width - 2 * bar.arrow - bar.thumb_length
        expected = 507 - round(40 / zoom / free * bar.span)
        if abs(after - expected) > 12:
            wrong.append(f"a finger drawn 40 px to the left went from 507 to {after}, not about {expected}")
        check(not wrong, f"{engine.name} at {what} (zoom {zoom}):\n  " + "\n  ".join(wrong))
        notes.append(f"{zoom:g}")
    return f"{engine.name}, zooms {', '.join(notes)}"


def test_first_reading_comes_without_a_click(context):
    """Loaded in the front tab with the focus outside the page (WebKit's and
    Firefox's address bar, Chromium's without focus emulation), the window
    computes its first reading at once."""
    engine = context.engine
    engine.load(f"{context.origin}/index.html?trace", 1280, 800)
    chromium.wait_for(lambda: engine.eval("document.getElementById('Edit2').value !== ''"), 10,
                      f"the first reading in {engine.name} "
                      f"(focus in the page: {engine.eval('document.hasFocus()')})")
    trace = engine.eval("Beugung.trace()")
    check(trace[:2] == ["FormCreate", "FormActivate"] and trace.count("FormActivate") == 1,
          f"{engine.name}: trace {trace}")


def test_info_page_runs_stand_apart(context):
    """The info page's text is set in runs (a Greek letter, a formula within
    a line) at the desktop's positions; in each engine's own text layout no
    run may lie over the next."""
    engine = context.engine
    engine.load(f"{context.origin}/index.html?zoom=100", 1280, 1024)
    chromium.wait_for(lambda: engine.eval("document.querySelectorAll('#Image2 svg text').length > 100"), 30,
                      "the info page")
    # Where the engine set each run's first letter and ended its last (not
    # the glyphs' boxes, which some engines pad), in the page's pixels.
    runs = engine.eval(
        "Array.from(document.querySelectorAll('#Image2 svg text'), (t) => { const r = t.getBoundingClientRect(); "
        "const n = t.getNumberOfChars(); const m = t.getScreenCTM(); "
        "const at = (p) => p.x * m.a + p.y * m.c + m.e; "
        "return [t.textContent, at(t.getStartPositionOfChar(0)), at(t.getEndPositionOfChar(n - 1)), "
        "r.top, r.bottom]; })")
    overlaps = []
    for i, (text, left, right, top, bottom) in enumerate(runs):
        for other, left2, right2, top2, bottom2 in runs[i + 1:]:
            shared_height = min(bottom, bottom2) - max(top, top2)
            shared_width = min(right, right2) - max(left, left2)
            if shared_height > 0.5 * min(bottom - top, bottom2 - top2) and shared_width > 0.5:
                overlaps.append(f"{text!r} and {other!r} by {shared_width:.1f} px")
    check(not overlaps, f"{engine.name}: runs over each other:\n  " + "\n  ".join(overlaps[:10]))
    return f"{len(runs)} runs"


def test_the_drawing_has_the_pixels_of_its_zoom(context):
    """At ?zoom=150 the drawing's canvas has a pixel for each device pixel it
    covers, also in an engine that does not say the zoom an element is
    drawn at (WebKit): no stretched bitmap."""
    engine = context.engine
    engine.load(f"{context.origin}/index.html?zoom=150", 1280, 800)
    width, ratio = engine.eval("[document.getElementById('PaintBox2').width, devicePixelRatio]")
    expected = -(-870 * 1.5 * ratio // 1)
    check(width == expected, f"{engine.name}: the drawing's canvas {width} pixels wide, not {expected:.0f}")


TESTS = [test_detector_bar_presses_land_where_they_are_drawn, test_first_reading_comes_without_a_click,
         test_info_page_runs_stand_apart, test_the_drawing_has_the_pixels_of_its_zoom]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--layout", dest="layout_file", type=Path, required=True)
    parser.add_argument("--only", help="run the tests whose names contain this")
    parser.add_argument("--engine", dest="only_engine", choices=["chromium", "webkit", "firefox"],
                        help="one engine only")
    context = parser.parse_args(namespace=Context())
    status = chromium.missing_status("engines_test", context.site)
    if status is not None:
        return status
    missing = {"webkit": webkit.missing(), "firefox": firefox.missing()}
    for engine, packages in (("webkit", "webkit2gtk-driver and xvfb"), ("firefox", "firefox-esr")):
        if missing[engine] and context.only_engine in (None, engine):
            print("engines_test: missing " + " and ".join(missing[engine]) + f" (Debian's {packages})")
            if os.environ.get("BEUGUNG_REQUIRE_WEB") == "1":
                return 1
            if context.only_engine == engine:
                return 77
    context.layout = form_layout.Layout(context.layout_file)
    tests = [test for test in TESTS if not context.only or context.only in test.__name__]
    status = 0
    engines = [(chromium.Browser, ChromiumEngine, []), (webkit.Browser, WebKitEngine, missing["webkit"]),
               (firefox.Browser, FirefoxEngine, missing["firefox"])]
    for make, wrap, lacking in engines:
        if lacking or (context.only_engine and not wrap.name.lower().startswith(context.only_engine)):
            continue

        def prepare(c, wrap=wrap):
            c.origin, c.engine = c.server.origin, wrap(c.browser)
        print(f"{wrap.name}:", flush=True)
        status = max(status, chromium.run_tests(tests, context, (Failure,), prepare=prepare, browser_type=make))
    return status


if __name__ == "__main__":
    sys.exit(main())
