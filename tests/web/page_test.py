#!/usr/bin/python3
"""The browser edition's page around the window, in headless Chromium: the
focus kept in view and where the desktop keeps it, the drawing's pixels at
several pixel ratios, a failed load, the zoom fitted to the viewport, the
settings in a link, offline use, what screen readers get and the print.

  page_test.py --site build-web/site --layout build/tests/web/window-layout.json

Exit status 77 (skipped) when the site is not built or Chromium is missing,
unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import base64
import functools
import hashlib
import http.server
import json
import os
import re
import shutil
import sys
import tempfile
import threading
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402
import form_layout  # noqa: E402
import png  # noqa: E402
import window_test  # noqa: E402
from window_test import SHIFT, Failure, Page, check  # noqa: E402

window_test.KEYS.update({"F1": ("F1", 112), "0": ("Digit0", 48), "+": ("BracketRight", 187),
                         "-": ("Minus", 189)})
CTRL = 2
YELLOW, WHITE = (255, 255, 0), (255, 255, 255)
# The browser's loading note for a missing file: expected where a file is missing.
MISSING_FILE_LOG = "Failed to load resource"


def viewport(page, width, height, ratio=1.0, mobile=False):
    page.browser.send("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})


def load(page, query, width=1280, height=1024, ratio=1.0, mobile=False, hash_part=""):
    """Page.load at another viewport (the browser's zoom of 200 % is half the
    CSS pixels at twice the device pixels each)."""
    page.browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
    page.browser.open(f"{page.origin}/index.html{query}{hash_part}",
                      "window.Beugung && document.getElementById('Edit2') "
                      "&& document.getElementById('Edit2').value !== ''")
    viewport(page, width, height, ratio, mobile)
    page.eval("window.dispatchEvent(new Event('resize')); true")
    chromium.wait_for(lambda: page.eval("document.querySelectorAll('#Image1 svg, #Image2 svg').length === 2 "
                                        "&& document.fonts.status === 'loaded'"), 30, "the pictures and fonts")


def in_view(page):
    """The focused element's box and whether all of it lies in the viewport."""
    box = page.eval("(() => { const r = document.activeElement.getBoundingClientRect(); "
                    "return {id: document.activeElement.id, left: r.left, top: r.top, right: r.right, "
                    "bottom: r.bottom, width: innerWidth, height: innerHeight}; })()")
    inside = (box["left"] >= 0 and box["top"] >= 0 and box["right"] <= box["width"] + 0.5
              and box["bottom"] <= box["height"] + 0.5)
    return box, inside


def outline(page, name):
    return page.eval(f"(() => {{ const s = getComputedStyle(document.getElementById({json.dumps(name)})); "
                     "return [s.outlineStyle, s.outlineColor]; })()")


# ---------------------------------------------------------------------------
# The focus: in view, and where the desktop keeps it.

def test_every_tab_stop_is_in_view(context):
    """At the browser's zoom of 200 % (1280 x 1024 at half the CSS pixels)
    and in a laptop's 1366 x 643, at the designed size (the page scrolls) and
    fitted: after every Tab and Shift+Tab the focused control lies wholly
    inside the viewport, the info page shown and hidden."""
    page = context.page
    wrong = []
    walked = 0
    for width, height, ratio in ((640, 512, 2.0), (1366, 643, 1.0)):
        for query in ("?zoom=100", ""):
            load(page, query, width, height, ratio)
            for info_shown in (True, False):
                if not info_shown:
                    page.focus("Button6")
                    page.key("Enter")
                for modifiers in (0, SHIFT):
                    for _ in range(16):
                        page.key("Tab", modifiers)
                        box, inside = in_view(page)
                        walked += 1
                        if not inside:
                            wrong.append(f"{width}x{height}{query}, {'Shift+' if modifiers else ''}Tab: {box}")
    check(not wrong, "\n  " + "\n  ".join(wrong[:12]))
    return f"{walked} stops"


def test_zur_simulation_passes_the_focus_to_the_incidence(context):
    """As on the desktop: after "Zur Simulation" by click, tap or Enter the
    incidence bar has the focus, and Left changes the incidence."""
    page = context.page
    wrong = []
    for how in ("click", "tap", "Enter"):
        page.load()
        if how == "click":
            page.click_control("Button6")
        elif how == "tap":
            x, y = page.centre("Button6")
            page.touch("touchStart", x, y)
            page.touch("touchEnd")
        else:
            for _ in range(20):  # "Zur Simulation" is the window's last stop
                page.key("Tab")
                if page.focused() == "Button6":
                    break
            if page.focused() != "Button6":
                wrong.append(f"Tab reached {page.focused()!r}")
            page.key("Enter")
        chromium.wait_for(lambda: page.eval("getComputedStyle(document.getElementById('Panel7')).display")
                          == "none", 5, "the info page to close")
        if page.focused() != "ScrollBar3":
            wrong.append(f"{how}: the focus on {page.focused()!r}")
        page.key("ArrowLeft")
        if page.value("Edit5") != "1":
            wrong.append(f"{how}: incidence {page.value('Edit5')!r} after Left")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_a_click_on_what_takes_no_focus_keeps_it(context):
    """The drawing, a panel's ground, a label and the meter leave the focus on
    the detector's bar: the next Right steps the detector."""
    page = context.page
    page.load()
    page.click_control("Button6")
    r = page.rect("ScrollBar1")
    page.click(r["left"] + r["width"] - r["height"] / 2, r["top"] + r["height"] / 2)  # its right arrow: 508
    check(page.focused() == "ScrollBar1" and page.position("ScrollBar1") == 508,
          f"after the arrow: focus {page.focused()!r}, position {page.position('ScrollBar1')}")
    p2, p4 = page.rect("PaintBox2"), page.rect("Panel4")
    places = {"the drawing": (p2["left"] + 200, p2["top"] + 200),
              "the meter strip's ground": (p4["left"] + 10, p4["top"] + 300),
              "the label Intensität": page.centre("Label7"), "the meter": page.centre("ProgressBar1")}
    wrong = []
    expected = 508
    for what, (x, y) in places.items():
        page.click(x, y)
        if page.focused() != "ScrollBar1":
            wrong.append(f"a click on {what} moved the focus to {page.focused()!r}")
            page.focus("ScrollBar1")
        page.key("ArrowRight")
        expected += 1
        if page.position("ScrollBar1") != expected:
            wrong.append(f"Right after a click on {what}: {page.position('ScrollBar1')}, not {expected}")
    # A tap too.
    page.touch("touchStart", p2["left"] + 300, p2["top"] + 300)
    page.touch("touchEnd")
    if page.focused() != "ScrollBar1":
        wrong.append(f"a tap on the drawing moved the focus to {page.focused()!r}")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_the_focus_frame_shows_whatever_moved_the_focus(context):
    """A mouse click on "als Raumgitter" and a tap on β = α move the focus to
    the voltage, which shows the frame; the next arrow changes the voltage."""
    page = context.page
    page.load()
    page.click_control("Button6")
    check(outline(page, "ScrollBar3")[0] == "solid", f"no frame after Zur Simulation: {outline(page, 'ScrollBar3')}")
    page.click_control("RadioButton5")
    check(page.focused() == "ScrollBar2", f"focus on {page.focused()!r} after the crystal")
    check(outline(page, "ScrollBar2") == ["solid", "rgb(255, 214, 0)"], f"frame {outline(page, 'ScrollBar2')}")
    page.key("ArrowRight")
    check(page.value("Edit3") == "55", f"voltage {page.value('Edit3')!r}")
    page.focus("Edit2")
    x, y = page.centre("Button1")
    page.touch("touchStart", x, y)
    page.touch("touchEnd")
    check(page.focused() == "ScrollBar2" and outline(page, "ScrollBar2")[0] == "solid",
          f"after a tap on β = α: focus {page.focused()!r}, frame {outline(page, 'ScrollBar2')}")
    check(outline(page, "Edit2")[0] == "none", "the frame stays on the control the focus left")


def test_arrow_keys_on_a_push_button_move_the_focus(context):
    """As on the desktop: Right and Down to the next stop of the tab order,
    Left and Up to the previous one, running no handler."""
    page = context.page
    page.load()
    page.click_control("Button6")
    page.focus("Button3")
    page.clear_trace()
    wrong = []
    for key, reached in (("ArrowRight", "Edit2"), ("ArrowDown", "Edit2"), ("ArrowLeft", "Button1"),
                         ("ArrowUp", "Button1")):
        page.focus("Button3")
        page.key(key)
        if page.focused() != reached:
            wrong.append(f"{key} on Button3 reached {page.focused()!r}, not {reached}")
    page.focus("Button2")
    page.key("ArrowDown")
    if page.focused() != "Button4":
        wrong.append(f"Down on Ende reached {page.focused()!r}")
    check(page.trace() == [], f"the arrows ran {page.trace()}")
    check(page.eval("window.scrollX + window.scrollY") == 0, "the arrows scrolled the page")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def wheel(page, name, delta_y, modifiers=0, delta_x=0):
    x, y = page.centre(name)
    page.browser.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": delta_x,
                                                   "deltaY": delta_y, "modifiers": modifiers})


def test_the_wheel_steps_a_scroll_bar(context):
    """A notch down or right: three small steps toward Max, up or left
    toward Min; with Ctrl or Shift one large step; the focus stays; at the
    end the wheel is the page's again."""
    page = context.page
    page.load()
    page.click_control("Button6")
    page.focus("Edit2")
    steps = [(100, 0, "ScrollBar2", 57), (-100, 0, "ScrollBar2", 54), (100, SHIFT, "ScrollBar1", 517),
             (-100, CTRL, "ScrollBar1", 507), (100, 0, "ScrollBar1", 510)]
    wrong = []
    for delta, modifiers, name, position in steps:
        wheel(page, name, delta, modifiers)
        if page.position(name) != position:
            wrong.append(f"wheel {delta} (modifiers {modifiers}) on {name}: {page.position(name)}, not {position}")
    if page.focused() != "Edit2":
        wrong.append(f"the wheel moved the focus to {page.focused()!r}")
    check(page.value("Edit1") == "51", f"the detector's readout {page.value('Edit1')!r}")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_f1_shows_the_info_page(context):
    page = context.page
    page.load()
    page.click_control("Button6")
    page.focus("ScrollBar1")
    page.clear_trace()
    page.key("F1")
    check(page.trace() == ["Button4Click"], f"F1 ran {page.trace()}")
    check(page.eval("getComputedStyle(document.getElementById('Panel7')).display") != "none", "no info page")


# ---------------------------------------------------------------------------
# The drawing's pixels.

def canvas_row(page, y, x_from, x_to):
    """RGBA of the canvas's own pixels in row y from x_from to x_to."""
    data = page.eval(f"Array.from(document.getElementById('PaintBox2').getContext('2d')"
                     f".getImageData({x_from}, {y}, {x_to - x_from}, 1).data)")
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]


def test_the_beam_is_crisp_at_every_pixel_ratio(context):
    """The gun's 2-pixel beam at the start is vertical: across it, at ratio 1
    exactly two columns, pure yellow, as on the desktop (the columns before
    the point and at it); at 1.25, 1.5 and 2 round(2 x ratio) columns, each
    pixel of the row either pure yellow or empty. The box's lower edge is
    two pure white rows at ratio 1."""
    page, layout = context.page, context.layout
    gun = layout.figures["GunAtStart"]
    (x9, y9), (x10, y10) = gun[9], gun[10]
    check(x9 == x10, f"the beam is not vertical at the start: {gun[9]}, {gun[10]}")
    wrong = []
    for ratio in (1.0, 1.25, 1.5, 2.0):
        load(page, "?zoom=100&trace", ratio=ratio)
        page.click_control("Button6")
        size = page.eval("document.getElementById('PaintBox2').width")
        if size != -(-layout.by_name["PaintBox2"]["width"] * ratio // 1):
            wrong.append(f"ratio {ratio}: canvas {size} pixels wide")
        y = round((y9 + y10) / 2 * ratio)
        x = round(x9 * ratio)
        row = canvas_row(page, y, x - 6, x + 6)
        yellow = [i for i, p in enumerate(row) if p == (255, 255, 0, 255)]
        partial = [p for p in row if p[3] not in (0, 255) or (p[3] == 255 and p[:3] != YELLOW)]
        expected = max(1, int(2 * ratio + 0.5))  # the pen's width in device pixels, halves up
        if len(yellow) != expected or partial or yellow != list(range(yellow[0], yellow[0] + expected)):
            wrong.append(f"ratio {ratio}: across the beam {row}")
        if ratio == 1.0:
            if yellow != [5, 6]:  # x - 1 and x
                wrong.append(f"ratio 1: the beam in columns {[x - 6 + i for i in yellow]}, not {x - 1}, {x}")
            # And on the screen: two columns pure yellow over the panel.
            image = page.pixels()
            x0, y0 = layout.page_origin("PaintBox2")
            screen = [image.pixel(x0 + x + dx, y0 + y) for dx in (-2, -1, 0, 1)]
            if screen[1:3] != [YELLOW, YELLOW] or YELLOW in (screen[0], screen[3]):
                wrong.append(f"ratio 1 on the screen: {screen}")
            # The box's points 0-5: their pixels white, no half-white beside them.
            for n in range(6):
                px, py = gun[n]
                if image.pixel(x0 + px, y0 + py) != WHITE:
                    wrong.append(f"box point {n}: {image.pixel(x0 + px, y0 + py)}")
    check(not wrong, "\n  " + "\n  ".join(wrong))


# ---------------------------------------------------------------------------
# A failed load.

class _FaultyHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    faults = {}

    def do_GET(self):
        status = self.faults.get(self.path.split("?")[0])
        if status:
            self.send_error(status)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


class FaultyServer(chromium.Server):
    """A copy of the site on a port of its own, answering `faults` (path ->
    HTTP status) with that status."""

    def __init__(self, folder, faults):
        handler = type("Handler", (_FaultyHandler,), {"faults": faults})
        super().__init__(folder)
        self._server.server_close()
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                      functools.partial(handler, directory=str(folder)))
        self.origin = f"http://127.0.0.1:{self._server.server_address[1]}"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)


def failed_load(context, site, faults, reason, words):
    """Loads the page from `site`; returns what it says once it shows a failure."""
    browser = context.browser
    with FaultyServer(site, faults) as server:
        browser.problems.clear()
        browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        url = f"{server.origin}/index.html"
        browser.open(url, "document.querySelector('#Laden.failed')", timeout=30)
        text = browser.evaluate("document.getElementById('Laden').innerText")
        shown = browser.evaluate("(() => { const r = document.getElementById('Laden').getBoundingClientRect(); "
                                 "return r.width > 100 && r.height > 40; })()")
        check(shown, "the message is not visible")
        for word in words:
            check(word in text, f"{reason}: the page says {text!r}, without {word!r}")
        check("Neu laden" in text and browser.evaluate("document.activeElement.id") == "NeuLaden",
              f"{reason}: no focused \"Neu laden\" in {text!r}")
        rejection = browser.evaluate("Beugung.ready.then(() => 'resolved', (e) => [e.message, e.reason])")
        check(rejection[1] == reason and rejection[0] in text, f"Beugung.ready: {rejection}")
        computed = browser.evaluate("Beugung.compute({voltage: 54}).then(() => 'resolved', (e) => e.message)")
        check(computed == rejection[0], f"Beugung.compute: {computed}")
        problems = [p for p in browser.problems if MISSING_FILE_LOG not in p]
        check(not problems, f"{reason}: problems in the page: {problems}")
        browser.problems.clear()
        return text


def test_a_failed_load_says_why(context):
    """beugung.wasm missing (404), failing (500) or truncated: a visible
    German message naming the cause with "Neu laden", German rejections of
    Beugung.ready and compute, and no uncaught exception."""
    with tempfile.TemporaryDirectory(prefix="beugung-site-") as folder:
        site = Path(folder) / "site"
        shutil.copytree(context.site, site)
        failed_load(context, site, {"/beugung.wasm": 404}, "fehlt", ["beugung.wasm", "fehlt", "404"])
        failed_load(context, site, {"/beugung.wasm": 500}, "server", ["Server", "500"])
        wasm = (site / "beugung.wasm").read_bytes()
        (site / "beugung.wasm").write_bytes(wasm[:len(wasm) // 2])
        text = failed_load(context, site, {}, "beschaedigt", ["beschädigt"])
        check("Datei geöffnet" not in text, "the message blames opening a file")


def test_an_abort_after_the_start_is_said_with_neu_laden(context):
    """The module stops with an error long after it started: the page says
    so over the window with "Neu laden", the page's scripts hear of it
    (the event and a rejected compute), and the series recorded until then
    are offered again after the reload."""
    page = context.page
    browser = page.browser
    page.load("?zoom=100")
    page.eval("window.heard = null; addEventListener('beugungabbruch', (e) => { window.heard = e.detail.reason; })")
    page.focus("ScrollBar2")
    for _ in range(3):
        page.key("ArrowRight")
    chromium.wait_for(lambda: page.eval("Beugung.curvePanel().unsaved"), 10, "the readings to count as unsaved")
    page.eval("(() => { try { Beugung.abortForTests(); } catch (e) {} })()")
    chromium.wait_for(lambda: page.eval("document.querySelector('#Laden.failed') !== null"), 10, "the abort shown")
    text = page.eval("document.getElementById('Laden').innerText")
    check("Die Simulation ist abgebrochen." in text and "Neu laden" in text, f"the page says {text!r}")
    check(page.eval("document.activeElement.id") == "NeuLaden", "\"Neu laden\" has no focus")
    box = page.eval("(() => { const r = document.getElementById('Laden').getBoundingClientRect(); "
                    "return [r.left, r.top, r.width, r.height]; })()")
    check(box[0] >= 0 and box[1] >= 0 and box[1] + box[3] <= window_test.VIEWPORT[1] and box[2] > 100,
          f"the message is not in view: {box}")
    hit = page.eval(f"document.elementFromPoint({box[0] + box[2] / 2}, {box[1] + 10}).closest('#Laden') !== null")
    check(hit, "the message lies under the window")
    check(page.eval("window.heard") == "abbruch", f"the event said {page.eval('window.heard')!r}")
    computed = page.eval("Beugung.compute({voltage: 54}).then(() => 'resolved', (e) => e.reason)")
    check(computed == "abbruch", f"Beugung.compute after the abort: {computed}")
    check(page.eval("Beugung.curvePanel()") is None, "the stopped module is still called")
    browser.problems.clear()  # the module's own words about its abort
    # "Neu laden": the series come back.
    page.focus("NeuLaden")
    page.key("Enter")
    chromium.wait_for(lambda: page.eval("document.getElementById('WiederherstellenFrage') !== null "
                                        "&& document.getElementById('WiederherstellenFrage').open"),
                      30, "the question to restore the series after the reload")
    page.click_control("WiederherstellenNein")


def test_the_loading_note_names_no_file_while_loading(context):
    html = (context.site / "index.html").read_text(encoding="utf-8")
    loading = re.search(r'<div id="Laden"[^>]*>(.*?)</div>', html, re.S).group(1)
    check("Datei" not in loading and "Webserver" not in loading, f"the loading note says {loading!r}")


def test_a_missing_picture_is_said_in_its_place(context):
    with tempfile.TemporaryDirectory(prefix="beugung-site-") as folder:
        site = Path(folder) / "site"
        shutil.copytree(context.site, site)
        (site / "info.svg").unlink()
        browser = context.browser
        with chromium.Server(site) as server:
            browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            browser.open(f"{server.origin}/index.html?zoom=100", "document.querySelector('#Image2 .tk-missing')")
            text = browser.evaluate("document.querySelector('#Image2 .tk-missing').innerText")
            check("info.svg" in text and "404" in text, f"Image2 says {text!r}")
            check(browser.evaluate("document.getElementById('Edit2').value") == "9.392", "the simulation runs")
        browser.problems.clear()  # the missing file is what this test is about


# ---------------------------------------------------------------------------
# Zoom: fitted to the viewport, the keys, the bar, ?zoom=.

def window_box(page):
    return page.eval("(() => { const r = document.querySelector('.tk-form').getBoundingClientRect(); "
                     "return [r.width, r.height, innerWidth, innerHeight]; })()")


def test_the_window_fits_the_viewport(context):
    """On a 1920 x 1080 projector the window fills the height, sharp: the
    drawing's canvas has the pixels of its zoomed size. Ctrl+0, Ctrl+Plus,
    Ctrl+Minus and the fit button act as on the desktop, running nothing."""
    page, layout = context.page, context.layout
    load(page, "?trace", 1920, 1080)
    width, height, view_w, view_h = window_box(page)
    check(abs(height - view_h) <= 2 and width <= view_w, f"fitted: {width} x {height} in {view_w} x {view_h}")
    zoom = height / layout.client_height
    canvas = page.eval("document.getElementById('PaintBox2').width")
    check(abs(canvas - layout.by_name["PaintBox2"]["width"] * zoom) <= 2, f"canvas {canvas} pixels at {zoom:.3f}")
    check(page.eval("document.getElementById('Anpassen').getAttribute('aria-pressed')") == "true", "fit not shown")
    check(page.eval("[document.getElementById('Verkleinern').textContent, "
                    "document.getElementById('Vergroessern').getAttribute('aria-label')]") == ["\u2212", "Vergrößern"],
          "the zoom buttons' texts")
    page.clear_trace()
    page.key("0", CTRL)
    check(window_box(page)[:2] == [layout.client_width, layout.client_height], f"Ctrl+0: {window_box(page)}")
    page.key("+", CTRL)
    check(abs(window_box(page)[0] - 1.25 * layout.client_width) < 1, f"Ctrl+Plus: {window_box(page)}")
    page.key("-", CTRL)
    page.key("-", CTRL)
    check(window_box(page)[0] == layout.client_width, f"Ctrl+Minus at 100 %: {window_box(page)}")
    page.click(*page.centre("Anpassen"))
    check(abs(window_box(page)[1] - view_h) <= 2, f"the fit button: {window_box(page)}")
    check(page.trace() == [], f"zooming ran {page.trace()}")
    # The bar lies beside the window, not over it.
    bar = page.rect("Ansicht")
    check(bar["left"] >= window_box(page)[0], f"the bar at {bar}")


def test_the_start_zoom_in_the_address(context):
    page, layout = context.page, context.layout
    for query, factor in (("?zoom=100", 1.0), ("?zoom=150", 1.5), ("?zoom=150%25", 1.5), ("?zoom=fit", None)):
        load(page, query, 1920, 1080)
        width, height, _, view_h = window_box(page)
        if factor:
            check(abs(width - factor * layout.client_width) < 1, f"{query}: {width}")
        else:
            check(abs(height - view_h) <= 2, f"{query}: {height} of {view_h}")
    load(page, "?zoom=9000", 1920, 1080)
    check("zoom=9000" in page.eval("document.getElementById('Hinweis').textContent"), "no note for zoom=9000")
    check(abs(window_box(page)[1] - 1080) <= 2, "zoom=9000 is not fitted")


def on_screen(page, name):
    """The control's middle in the pixels of what the screen shows (a phone's
    visual viewport, which scrolls inside a wider page), where a tap there
    reaches the control; None where it does not."""
    return page.eval(
        f"(() => {{ const e = document.getElementById({json.dumps(name)}); const r = e.getBoundingClientRect(); "
        "const x = r.left + r.width / 2, y = r.top + r.height / 2; const v = visualViewport; "
        "const hit = document.elementFromPoint(x, y); "
        "if (!hit || hit.closest('[id]') !== e && !e.contains(hit)) return null; "
        "const sx = x - v.offsetLeft, sy = y - v.offsetTop; "
        "return sx >= 0 && sx < v.width && sy >= 0 && sy < v.height ? [sx, sy] : null; })()")


def test_a_phone_held_upright(context):
    """390 x 844: the window at a readable size (its 11 px type at 12 CSS
    pixels at least), the control strip within the viewport's height
    (reached by scrolling sideways, no pinch-zoom), "Zur Simulation" in view
    at the start and after it the readout of the intensity beside the
    incidence, and a hint to turn the phone. Held sideways with a
    finger as the pointer, the window is as readable, scrolled."""
    page = context.page
    load(page, "", 390, 844, 3.0, mobile=True)
    # Again, now at this size from the start (load() sizes the viewport after
    # navigating): the start scrolls as the window activates.
    load(page, "", 390, 844, 3.0, mobile=True)
    width, height, view_w, view_h = window_box(page)
    check(width / 1017 * 11 >= 12, f"the window at {width / 1017:.3f}: its 11 px type at {width / 1017 * 11:.1f} px")
    check(on_screen(page, "Button6"), "Zur Simulation is not on the screen at the start")
    # After it, the intensity's readout and the incidence in view together.
    x, y = on_screen(page, "Button6")
    page.click(x, y)
    chromium.wait_for(lambda: page.eval("document.getElementById('Button6').getClientRects().length === 0"), 10,
                      f"the info page to close after a tap at ({x:.0f}, {y:.0f})")
    for name in ("Edit2", "ScrollBar3"):
        check(on_screen(page, name), f"{name} is not on the screen after Zur Simulation")
    strip = page.rect("Panel1")
    check(strip["top"] + strip["height"] <= view_h, f"the control strip ends at {strip}")
    check(page.eval("document.getElementById('Drehen').offsetHeight > 0"), "no hint to turn the phone")
    page.focus("Button2")
    box, inside = in_view(page)
    check(inside, f"Ende out of view when focused: {box}")
    try:
        page.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        load(page, "", 844, 390, 3.0, mobile=True)
        width = window_box(page)[0]
        check(width / 1017 * 11 >= 12, f"sideways the window at {width / 1017:.3f}")
    finally:
        page.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": False})


TOUCH_CONTROLS = ["ScrollBar3", "ScrollBar1", "ScrollBar2", "Button1", "Button2", "Button3", "Button4", "Button5",
                  "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"]


def target_problems(page, name):
    """Where, in the 24 x 24 CSS pixels around the control's middle, a press
    would reach another element than the control."""
    misses = page.eval(
        f"(() => {{ const e = document.getElementById({json.dumps(name)}); e.scrollIntoView({{block: 'center'}}); "
        "const r = e.getBoundingClientRect(); const form = document.querySelector('.tk-form'); "
        # The middle from what the window set (the engines' boxes differ under zoom), in viewport pixels.
        "let left = 0, top = 0; for (let at = e; at !== form; at = at.parentElement) "
        "{ left += parseFloat(at.style.left); top += parseFloat(at.style.top); } "
        "const zoom = parseFloat(form.style.zoom); "
        "const cx = (left + parseFloat(e.style.width) / 2) * zoom - scrollX; "
        "const cy = (top + parseFloat(e.style.height) / 2) * zoom - scrollY; const misses = []; "
        # Half a pixel in from each edge: the engine snaps boxes to whole pixels.
        "if (!e.getClientRects().length) return null; "
        "for (const dx of [-11, -6, 0, 6, 11]) for (const dy of [-11, -6, 0, 6, 11]) { "
        "  const hit = document.elementFromPoint(cx + dx, cy + dy); const id = hit && (hit.closest('[id]') || hit).id; "
        f"  if (id !== {json.dumps(name)}) misses.push([dx, dy, id]); }} "
        "return misses; })()")
    if misses is None:
        return []  # not shown at the start
    return [f"{name}: ({dx:+g}, {dy:+g}) reaches {hit!r}" for dx, dy, hit in misses]


def alike(shot, other):
    """The same picture but for the smoothing of an edge: no channel of any
    pixel more than 3 of 255 apart (the thumbs' rounded corners are smoothed
    a little otherwise where the scroll bar does not clip)."""
    if shot == other:
        return True
    a, b = png.Image(shot), png.Image(other)
    if (a.width, a.height, a.channels) != (b.width, b.height, b.channels):
        return False
    return all(row == row_b or all(abs(x - y) <= 3 for x, y in zip(row, row_b))
               for row, row_b in zip(a._rows, b._rows))


def test_touch_targets_are_a_finger_wide(context):
    """With a finger as the primary pointer (a tablet of 1024 x 768), every
    control takes presses in 24 x 24 CSS pixels around its middle, measured
    with elementFromPoint, while the window looks as with a mouse; the info
    page and the bar name gestures and buttons instead of keys."""
    page = context.page

    def load_touch(touch):
        page.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
        load(page, "", 1024, 768)
        check(page.eval("matchMedia('(pointer: coarse)').matches") == touch, "the pointer is not as emulated")
        # The info page names what there is to use: keys, or the bar and gestures.
        said = page.eval("document.querySelector('#Image2 .tk-readable').textContent")
        check(("tippen oder ziehen" in said) == touch and ("F11 Vollbild" in said) != touch,
              f"the info page's last line with{'' if touch else 'out'} a finger: {said[-120:]!r}")
        check((page.attribute("MesskurveOeffnen", "title") == "Messkurve (F2)") != touch,
              "the bar's Messkurve names F2 where there is no keyboard" if touch else "the bar names no F2")

    try:
        load_touch(False)
        page.eval("document.getElementById('Button6').click(); true")
        drawn = page.screenshot()
        load_touch(True)
        problems = target_problems(page, "Button6")
        page.eval("document.getElementById('Button6').click(); true")
        check(alike(page.screenshot(), drawn), "the window looks otherwise with a finger as the pointer")
        for name in TOUCH_CONTROLS:
            problems += target_problems(page, name)
        check(not problems, "targets smaller than a finger:\n  " + "\n  ".join(problems))
        # A tap in the widened area of the detector's bar, below the drawn
        # right arrow, still steps it by 0,1 degree.
        before = page.position("ScrollBar1")
        x, y = page.eval("(() => { const e = document.getElementById('ScrollBar1'); const form = "
                         "document.querySelector('.tk-form'); let l = 0, t = 0; for (let a = e; a !== form; "
                         "a = a.parentElement) { l += parseFloat(a.style.left); t += parseFloat(a.style.top); } "
                         "const z = parseFloat(form.style.zoom); return [(l + 203) * z - scrollX, "
                         "(t + 12) * z + 4 - scrollY]; })()")
        page.touch("touchStart", x, y)
        page.touch("touchEnd")
        check(page.position("ScrollBar1") == before + 1, f"a tap below the right arrow: {before} to "
                                                         f"{page.position('ScrollBar1')}")
        # The curve panel's controls too: its buttons, list and labelled boxes.
        page.eval("document.getElementById('MesskurveOeffnen').click(); true")
        small = page.eval(
            "Array.from(document.querySelectorAll('.curve-panel button, .curve-panel select, .curve-panel label'))"
            ".filter((e) => e.getClientRects().length && !e.closest('dialog:not([open])'))"
            ".map((e) => { const r = e.getBoundingClientRect(); return [e.id || e.textContent.trim(), r.width, "
            "r.height]; }).filter(([, w, h]) => w < 24 || h < 24)")
        check(not small, f"panel controls smaller than a finger: {small}")
        page.eval("document.getElementById('MesskurveSchliessen').click(); true")
    finally:
        page.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": False})


def zoom_steps_after(factor):
    """Ctrl+Plus's next step above `factor` (window/ZoomSteps.h)."""
    return next((p / 100 for p in (100, 125, 150, 175, 200, 250, 300) if p / 100 > factor + 1e-6), 3.0)


def test_the_curve_panel_at_the_windows_scale(context):
    """At 1920 x 1080 the curve panel's type, buttons and diagram are at the
    window's zoom, the diagram's bitmap at the finer pixels; a new size
    redraws it within a frame; on a screen wide enough it stands beside the
    window; its own Ctrl+Plus and Ctrl+0 zoom it alone."""
    page = context.page
    measure = ("(() => { const panel = document.querySelector('.curve-panel'); "
               "const canvas = panel.querySelector('.curve-diagram canvas'); "
               "const button = panel.querySelector('button'); const heading = panel.querySelector('h2'); "
               "const form = document.querySelector('.tk-form').getBoundingClientRect(); "
               "const box = panel.getBoundingClientRect(); "
               "return {zoom: parseFloat(document.querySelector('.tk-form').style.zoom), "
               "font: parseFloat(getComputedStyle(heading).fontSize) * heading.currentCSSZoom, "
               "button: button.getBoundingClientRect().height, "
               "bitmap: canvas.width, shown: canvas.getBoundingClientRect().width, "
               "left: box.left, top: box.top, formRight: form.right, formBottom: form.bottom}; })()")
    load(page, "", 1920, 1080)
    page.eval("document.getElementById('MesskurveOeffnen').click(); true")
    chromium.wait_for(lambda: page.eval("!document.querySelector('.curve-panel').hidden"), 10, "the panel")
    m = page.eval(measure)
    zoom = m["zoom"]
    check(zoom > 1.5, f"the fitted zoom {zoom}")
    check(abs(m["font"] - 18 * zoom) < 0.5, f"the panel's heading at {m['font']:.1f} px, not {18 * zoom:.1f}")
    check(m["button"] >= 28 * zoom - 1, f"a panel button {m['button']:.1f} px high at zoom {zoom}")
    check(abs(m["bitmap"] - m["shown"]) <= 1.5, f"diagram bitmap {m['bitmap']} px for {m['shown']:.1f} px shown")
    check(m["top"] >= m["formBottom"], f"the panel at {m['top']:.0f}, the window ends at {m['formBottom']:.0f}")
    # Narrower: the bitmap follows within a frame, without a new reading.
    viewport(page, 1600, 900)
    page.eval("window.dispatchEvent(new Event('resize')); "
              "new Promise((done) => requestAnimationFrame(() => done(true)))")
    m = page.eval(measure)
    check(abs(m["bitmap"] - m["shown"]) <= 1.5, f"after a resize: bitmap {m['bitmap']} px for {m['shown']:.1f} px")
    # A wide screen: beside the window.
    viewport(page, 3000, 1000)
    page.eval("window.dispatchEvent(new Event('resize')); true")
    m = page.eval(measure)
    check(m["left"] >= m["formRight"] and m["top"] < m["formBottom"],
          f"on 3000 x 1000 the panel at ({m['left']:.0f}, {m['top']:.0f}), the window to {m['formRight']:.0f}")
    # Its own zoom keys, with the focus in it: the panel alone, as the
    # desktop's curve window.
    zoom = m["zoom"]
    page.focus("MesskurveTitel")
    page.key("+", CTRL)
    m = page.eval(measure)
    check(m["zoom"] == zoom and abs(m["font"] - 18 * zoom_steps_after(zoom)) < 0.5,
          f"Ctrl+Plus in the panel: window at {m['zoom']}, the panel's heading at {m['font']:.1f} px")
    page.key("0", CTRL)
    m = page.eval(measure)
    check(m["zoom"] == zoom and abs(m["font"] - 18) < 0.5,
          f"Ctrl+0 in the panel: window at {m['zoom']}, the panel's heading at {m['font']:.1f} px")
    page.eval("document.getElementById('MesskurveSchliessen').click(); true")


# ---------------------------------------------------------------------------
# The settings in a link.

def load_link(page, query):
    """A new document for the link: from another page, not a jump within
    the open one (which applies a link to the settings the page has)."""
    page.browser.open("about:blank", "true")
    page.load(query)


def test_a_link_carries_the_settings(context):
    page = context.page
    load_link(page, "?zoom=100&trace#spannung=64&detektor=45.3")
    check((page.value("Edit3"), page.value("Edit1")) == ("64", "45.3"),
          f"readouts {page.value('Edit3')!r}, {page.value('Edit1')!r}")
    trace = page.trace()
    check(trace[:5] == window_test.START_TRACE and "ScrollBar2Change" in trace and "ScrollBar1Change" in trace,
          f"trace {trace}")
    reading = page.eval("Beugung.compute({voltage: 64, detector: 45.3, incidence: 0, lattice: 'surface'})")
    check(page.value("Edit2") == reading["intensity"], f"Edit2 {page.value('Edit2')!r}, compute {reading['intensity']}")
    check(page.eval("location.hash") == "#spannung=64&detektor=45.3", "the address changed by itself")
    # The user's change updates the address without a new history entry.
    entries = page.eval("history.length")
    page.focus("ScrollBar2")
    page.key("ArrowRight")
    check(page.eval("location.hash") ==
          "#spannung=65&einfall=0&detektor=45.3&kristall=oberflaeche&empfindlichkeit=hoch",
          f"address {page.eval('location.hash')}")
    page.click_control("Button6")
    page.click_control("RadioButton1")
    check(page.eval("location.hash").endswith("kristall=oberflaeche&empfindlichkeit=niedrig"),
          f"address {page.eval('location.hash')}")
    check(page.eval("history.length") == entries, "the changes filled the history")
    check(page.eval("location.search") == "?zoom=100&trace", "the query changed")

    # The crystal and the sensitivity, the crystal chosen after the incidence.
    load_link(page, "?zoom=100&trace#einfall=30&kristall=oberflaeche&empfindlichkeit=mittel")
    check((page.value("Edit5"), page.checked("RadioButton4"), page.checked("RadioButton2")) == ("30", True, True),
          f"{page.value('Edit5')!r}, surface {page.checked('RadioButton4')}, mittel {page.checked('RadioButton2')}")

    # "Link kopieren" copies the address of the present settings.
    context.browser.send("Browser.grantPermissions", {"permissions": ["clipboardReadWrite",
                                                                      "clipboardSanitizedWrite"],
                                                      "origin": page.origin})
    page.click(*page.centre("LinkKopieren"))
    chromium.wait_for(lambda: page.eval("document.getElementById('Hinweis').textContent") != "", 5, "the note")
    check(page.eval("document.getElementById('Hinweis').textContent") == "Link kopiert.",
          page.eval("document.getElementById('Hinweis').textContent"))
    check(page.eval("navigator.clipboard.readText()") == page.eval("location.href"), "the clipboard")
    check(page.eval("location.hash") ==
          "#spannung=54&einfall=30&detektor=50.7&kristall=oberflaeche&empfindlichkeit=mittel",
          page.eval("location.hash"))


def test_a_link_carries_the_inner_potential(context):
    page = context.page
    load_link(page, "?zoom=100&trace#potential=12.9&kristall=raum")
    line = "document.getElementById('InnerPotentialLabel')"
    chromium.wait_for(lambda: page.eval(f"{line}.offsetParent !== null"), 10, "the inner potential's line")
    check(page.eval(f"{line}.textContent") == "Inneres Potential V\u2080 = 12,9 V",
          page.eval(f"{line}.textContent"))
    check(page.eval("document.getElementById('InneresPotentialWert').value") == "12.9", "the bar's field")
    reading = page.eval("Beugung.compute({voltage: 54, detector: 50.7, incidence: 0, lattice: 'space', "
                        "potential: 12.9})")
    check(reading["intensity"] == "2442.011", f"compute {reading['intensity']}")
    check(page.value("Edit2") == reading["intensity"], f"Edit2 {page.value('Edit2')!r}")
    # The bar's field sets it, and the address follows; 0 takes it away.
    page.eval("(() => { const f = document.getElementById('InneresPotentialWert'); f.value = '0'; "
              "f.dispatchEvent(new Event('change')); return true; })()")
    chromium.wait_for(lambda: page.eval(f"{line}.offsetParent === null"), 10, "the line to go")
    reading = page.eval("Beugung.compute({voltage: 54, detector: 50.7, incidence: 0, lattice: 'space'})")
    check(page.value("Edit2") == reading["intensity"] == "2.401", f"Edit2 {page.value('Edit2')!r}")
    check(page.eval("location.hash") == "#spannung=54&einfall=0&detektor=50.7&kristall=raum&empfindlichkeit=hoch",
          page.eval("location.hash"))
    page.eval("(() => { const f = document.getElementById('InneresPotentialWert'); f.value = '30'; "
              "f.dispatchEvent(new Event('change')); return true; })()")
    check(page.eval("location.hash").endswith("&potential=30"), page.eval("location.hash"))
    # The second info page, from the bar: a dialog over the page, closed again.
    page.click(*page.centre("RaumgitterInfo"))
    chromium.wait_for(lambda: page.eval("document.getElementById('RaumgitterSeite').open"), 5, "the info page")
    text = page.eval("document.getElementById('RaumgitterSeite').textContent")
    for part in ("Raumgitter und inneres Potential", "Originalveröffentlichung von 1927", "54 V und 50°",
                 "V₀ = 12,9 V"):
        check(part in text, f"the info page lacks {part!r}")
    page.click(*page.centre("RaumgitterSchliessen"))
    chromium.wait_for(lambda: not page.eval("document.getElementById('RaumgitterSeite').open"), 5,
                      "the info page to close")
    # A refused value is said and leaves the window alone.
    load_link(page, "?zoom=100&trace#potential=31")
    note = page.eval("document.getElementById('Hinweis').textContent")
    check("potential=31" in note and "ignoriert" in note, f"note {note!r}")
    check(page.eval(f"{line}.offsetParent === null"), "a refused value was applied")


def test_a_bad_link_starts_normally_with_a_note(context):
    page = context.page
    load_link(page, "?zoom=100&trace#spannung=9999&detektor=12.3&kristall=quer")
    check((page.value("Edit3"), page.value("Edit1"), page.value("Edit2")) == ("54", "12.3", page.value("Edit2")),
          f"readouts {page.value('Edit3')!r}, {page.value('Edit1')!r}")
    note = page.eval("document.getElementById('Hinweis').textContent")
    check("spannung=9999" in note and "kristall=quer" in note and "ignoriert" in note, f"note {note!r}")
    check(page.eval("document.getElementById('Hinweis').getAttribute('role')") == "status", "the note is not said")
    check(page.eval("document.getElementById('Hinweis').offsetHeight > 0"), "the note is not shown")


# ---------------------------------------------------------------------------
# Offline.

class ServerAt(chromium.Server):
    """chromium.Server on a given port: the same origin again."""

    def __init__(self, folder, port):
        super().__init__(folder)
        handler = self._server.RequestHandlerClass
        self._server.server_close()
        self._server = chromium._Listener(("127.0.0.1", port), handler)
        self.served = self._server.served
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)


def settled(browser, expression):
    """The expression's value; False while a reload replaces the document under it."""
    try:
        return browser.evaluate(expression)
    except chromium.PageError:
        return False


def set_offline(browser, offline):
    browser.send("Network.emulateNetworkConditions", {"offline": offline, "latency": 0, "downloadThroughput": -1,
                                                      "uploadThroughput": -1})


def reload_until_started(browser, what):
    """Reloads the page until the simulation shows its first reading and its pictures."""
    # The reload's document, not the one still there when it starts.
    browser.evaluate("window.beforeReload = true")
    browser.send("Page.reload", {"ignoreCache": False})
    chromium.wait_for(lambda: settled(browser,
        "!window.beforeReload && document.readyState === 'complete' && !!window.Beugung && "
        "!!document.getElementById('Edit2') && document.getElementById('Edit2').value === '9.392'"), 30, what)
    chromium.wait_for(lambda: settled(browser, "document.querySelectorAll('#Image1 svg, #Image2 svg').length === 2"),
                      10, "the pictures: " + what)


def test_offline_after_one_visit(context):
    """After one visit the site starts without its server: the service
    worker has kept it. Once the server is back with a new version, the
    next visit shows that."""
    browser = context.browser
    with tempfile.TemporaryDirectory(prefix="beugung-site-") as folder:
        site = Path(folder) / "site"
        shutil.copytree(context.site, site)
        server = chromium.Server(site).__enter__()
        try:
            url = f"{server.origin}/index.html?zoom=100"
            browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            browser.open(url, "document.getElementById('Edit2') && document.getElementById('Edit2').value !== ''")
            browser.evaluate("navigator.serviceWorker.ready.then(() => true)", timeout=30)
            needed = ["index.html", "beugung.js", "beugung-worker.js", "beugung.wasm", "crystal.svg", "info.svg",
                      "fonts/LiberationSans-Regular.ttf", "fonts/LiberationSans-Bold.ttf"]
            chromium.wait_for(lambda: settled(browser,
                "caches.keys().then((k) => Promise.all(k.map((n) => caches.open(n).then((c) => c.keys()))))"
                f".then((all) => {json.dumps(needed)}.every((file) => all.flat().some((r) => "
                f"r.url === '{server.origin}/' + file)))"), 30, "the kept files")
        finally:
            server.__exit__(None, None, None)
        set_offline(browser, True)
        try:
            reload_until_started(browser, "the simulation offline")
            check(browser.evaluate("Beugung.ready.then(() => true)") is True, "Beugung.ready offline")
            # "Karte" on its workers, their script from the kept copy.
            browser.evaluate("document.getElementById('MesskurveOeffnen').click(), "
                             "document.getElementById('Karte').click(), true")
            chromium.wait_for(lambda: settled(browser,
                "Beugung.curvePanel().map.workers > 0 && Beugung.curvePanel().map.done > 0"), 30,
                "the map's workers offline")
        finally:
            set_offline(browser, False)
        # A new version on the server: the next visit has it.
        info = site / "info.svg"
        info.write_text(info.read_text(encoding="utf-8").replace("<desc>", "<desc>Neue Fassung\n", 1),
                        encoding="utf-8")
        port = int(server.origin.rsplit(":", 1)[1])
        with ServerAt(site, port):
            browser.evaluate("window.beforeReload = true")
            browser.send("Page.reload", {"ignoreCache": False})
            chromium.wait_for(lambda: settled(browser,
                "!!document.querySelector('#Image2 .tk-readable') && "
                "document.querySelector('#Image2 .tk-readable').textContent.startsWith('Neue Fassung')"),
                30, "the new version of the info page")
    browser.problems[:] = [p for p in browser.problems if MISSING_FILE_LOG not in p and "ERR_" not in p]


def test_an_update_copied_halfway_keeps_the_old_version(context):
    """The first visit transfers each file once (the service worker keeps
    what the page loaded). An update whose beugung.wasm is still half copied
    when the browser comes by is not kept: offline, the browser goes on with
    the whole old version."""
    browser = context.browser

    def kept_versions():
        return settled(browser, "caches.keys().then((k) => k.filter((n) => n.startsWith('elektronenbeugung-')))")

    with tempfile.TemporaryDirectory(prefix="beugung-site-") as folder:
        site = Path(folder) / "site"
        shutil.copytree(context.site, site)
        browser.send("Network.clearBrowserCache")
        with chromium.Server(site) as server:
            browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            browser.open(f"{server.origin}/index.html?zoom=100",
                         "document.getElementById('Edit2') && document.getElementById('Edit2').value !== ''")
            browser.evaluate("navigator.serviceWorker.ready.then(() => true)", timeout=30)
            chromium.wait_for(lambda: len(kept_versions() or []) == 1, 30, "the kept version")
            old = kept_versions()[0]
            transfers = {}
            for path, status in server.served:
                if status == 200:
                    transfers[path] = transfers.get(path, 0) + 1
            twice = {path: n for path, n in transfers.items() if n > 1}
            check(not twice, f"transferred more than once on the first visit: {twice}")
            check(transfers.get("beugung.wasm") == 1, f"beugung.wasm transferred {transfers.get('beugung.wasm')} times")

            # The update: a new info page and a new service worker are there,
            # beugung.wasm is half copied.
            info = site / "info.svg"
            new_info = info.read_text(encoding="utf-8").replace("<desc>", "<desc>Neue Fassung\n", 1)
            info.write_text(new_info, encoding="utf-8")
            data = new_info.encode("utf-8")
            worker = (site / "sw.js").read_text(encoding="utf-8")
            worker, count = re.subn(r"\{url: 'info\.svg', size: \d+, sha256: '[0-9a-f]+'\}",
                                    f"{{url: 'info.svg', size: {len(data)}, sha256: '{hashlib.sha256(data).hexdigest()}'}}",
                                    worker)
            check(count == 1, "sw.js lists info.svg with its size and SHA-256")
            worker = re.sub(r"const VERSION = '[0-9a-f]+';", "const VERSION = 'halbkopiert';", worker)
            (site / "sw.js").write_text(worker, encoding="utf-8")
            wasm = site / "beugung.wasm"
            wasm.write_bytes(wasm.read_bytes()[:wasm.stat().st_size // 2])
            # Not in the browser's own cache either: the server's file is all it has.
            browser.send("Network.clearBrowserCache")
            before_update = len(server.served)
            browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true, "
                             "() => true)", timeout=30)
            chromium.wait_for(lambda: settled(browser, "navigator.serviceWorker.getRegistration().then((r) => "
                                              "!r.installing && !r.waiting && !!r.active)"), 30,
                              "the new version's install to end")
            asked = server.served[before_update:]
            check(("sw.js", 200) in asked and ("beugung.wasm", 200) in asked,
                  f"the new version's worker did not try to keep it: {asked}")
            check(kept_versions() == [old], f"kept versions after the half update: {kept_versions()} (old {old})")
        set_offline(browser, True)
        try:
            reload_until_started(browser, "the old version offline")
            check(not settled(browser, "document.querySelector('#Image2 .tk-readable').textContent"
                                       ".startsWith('Neue Fassung')"),
                  "offline the page shows the half-copied version's info page")
        finally:
            set_offline(browser, False)
    browser.problems[:] = [p for p in browser.problems
                           if MISSING_FILE_LOG not in p and "ERR_" not in p and "beugung.wasm" not in p
                           and "sw.js" not in p and "ServiceWorker" not in p]


def test_the_site_installs_as_an_app(context):
    """The manifest is read without errors, in German, with the icon at the
    sizes browsers ask for, and Chromium finds nothing missing to install
    the site as an app."""
    page = context.page
    page.load()
    page.eval("navigator.serviceWorker.ready.then(() => true)", timeout=30)
    manifest = context.browser.send("Page.getAppManifest")
    check(not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}")
    data = json.loads(manifest["data"])
    sizes = {icon["sizes"] for icon in data["icons"]}
    check(data["lang"] == "de" and data["short_name"] == "Elektronenbeugung" and {"192x192", "512x512"} <= sizes,
          f"manifest {data}")
    check(page.eval("fetch('icons/favicon.png').then((r) => r.ok && r.headers.get('content-type'))") == "image/png",
          "no favicon")

    def installable():
        return context.browser.send("Page.getInstallabilityErrors")["installabilityErrors"] == []

    chromium.wait_for(installable, 30, "Chromium to find the site installable")


# ---------------------------------------------------------------------------
# Screen readers and print.

def test_what_screen_readers_get(context):
    page = context.page
    page.load()
    check(page.eval("document.documentElement.lang") == "de", "the page's language")
    tree = context.browser.send("Accessibility.getFullAXTree")["nodes"]
    roles = [n.get("role", {}).get("value") for n in tree]
    check(roles.count("radiogroup") == 2, f"{roles.count('radiogroup')} radio groups")
    groups = {n.get("name", {}).get("value") for n in tree if n.get("role", {}).get("value") == "radiogroup"}
    check(groups == {"Empfindlichkeit", "Nickelkristall"}, f"radio groups named {groups}")
    text = " ".join(str(n.get("name", {}).get("value", "")) for n in tree if n.get("role", {}).get("value") in
                    ("StaticText", "paragraph"))
    check("64" in text and "Atome" in text, "the info page's text is not in the accessibility tree")
    # Each bar's value said once, with its unit: as the value's text, and
    # neither in its name nor again as a description.
    slider = [n for n in tree if n.get("role", {}).get("value") == "slider"
              and n.get("name", {}).get("value") == "Beschleunigungsspannung"]
    check(len(slider) == 1, "no slider for the voltage")
    said = (slider[0].get("description") or {}).get("value", "")
    check(not said and page.attribute("ScrollBar2", "aria-valuetext") == "54 Volt",
          f"the voltage: description {said!r}, text {page.attribute('ScrollBar2', 'aria-valuetext')!r}")
    check(page.eval("document.querySelectorAll('[aria-live]').length") == 1, "more than one live region")


def test_print_is_a4_landscape_with_the_whole_window(context):
    page, layout = context.page, context.layout
    load(page, "", 1920, 1080)
    context.browser.send("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        zoom = page.eval("getComputedStyle(document.querySelector('.tk-form')).zoom")
        check(zoom == "1", f"the window printed at zoom {zoom}")
        check(page.eval("getComputedStyle(document.getElementById('Ansicht')).display") == "none", "the bar prints")
    finally:
        context.browser.send("Emulation.setEmulatedMedia", {"media": ""})
    pdf = base64.b64decode(context.browser.send("Page.printToPDF", {"preferCSSPageSize": True,
                                                                    "printBackground": True})["data"])
    boxes = re.findall(rb"/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]", pdf)
    check(len(boxes) == 1, f"{len(boxes)} pages")
    width, height = (float(v) for v in boxes[0])
    check(abs(width - 841.9) < 2 and abs(height - 595.3) < 2, f"page {width} x {height} pt, not A4 landscape")


def test_a_diagram_drawn_through_the_canvas_has_its_curves_colours(context):
    """The desktop's plot code draws into a canvas element through the
    canvas back end: each curve's colour lies on its points at the screen's
    pixel ratio, and the pictures to save are a 1200 x 900 PNG and an SVG
    with the title as text."""
    page = context.page
    colours = [(0, 114, 178), (213, 94, 0)]  # the palette's first two entries
    for ratio in (1.0, 2.0):
        load(page, "", ratio=ratio)
        found = page.eval("""(() => {
            const canvas = document.createElement('canvas');
            canvas.style.cssText = 'position: fixed; left: 0; top: 0; width: 600px; height: 450px; z-index: 99';
            document.body.appendChild(canvas);
            const xs = [...Array(61).keys()].map((i) => 20 + 3 * i);
            const drawn = Beugung.diagram(canvas, {kind: 'cartesian', title: 'Probe', xMin: 20, xMax: 200, curves: [
                {label: 'eins', points: xs.map((x) => [x, 5 + 3 * Math.sin(x / 15)])},
                {label: 'zwei', points: xs.map((x) => [x, 2 + Math.cos(x / 20)])}]});
            const ratio = canvas.width / 600;
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
            const near = ([x, y], [r, g, b]) => {
                for (let dy = -2; dy <= 2; ++dy)
                    for (let dx = -2; dx <= 2; ++dx) {
                        const px = Math.round(x * ratio) + dx, py = Math.round(y * ratio) + dy;
                        const i = 4 * (py * canvas.width + px);
                        const d = pixels.data;
                        if (Math.abs(d[i] - r) + Math.abs(d[i + 1] - g) + Math.abs(d[i + 2] - b) < 40 && d[i + 3] > 200)
                            return true;
                    }
                return false;
            };
            const colours = %s;
            const hits = (line, colour) => drawn.places[line].filter((p) => near(p, colour)).length;
            return {width: canvas.width, height: canvas.height, points: drawn.places[0].length,
                    own: [hits(0, colours[0]), hits(1, colours[1])], other: hits(0, colours[1]),
                    png: drawn.png, svg: drawn.svg.includes('>Probe</text>') && drawn.svg.includes('>eins</text>')};
        })()""" % json.dumps(colours))
        check(found["width"] == round(600 * ratio) and found["height"] == round(450 * ratio),
              f"the canvas has {found['width']} x {found['height']} pixels at ratio {ratio}")
        for line, hits in enumerate(found["own"]):
            # A few points may lie under the legend.
            check(hits >= 0.9 * found["points"], f"curve {line} shows its colour at {hits} of {found['points']} "
                  f"points at ratio {ratio}")
        check(found["other"] < 0.3 * found["points"],
              f"the second curve's colour lies on {found['other']} points of the first at ratio {ratio}")
        check(found["svg"], "the SVG has the title and the legend as text")
        prefix = "data:image/png;base64,"
        check(found["png"].startswith(prefix), "the picture is a PNG data address")
        picture = png.Image(base64.b64decode(found["png"][len(prefix):]))
        check((picture.width, picture.height) == (1200, 900), f"the PNG has {picture.width} x {picture.height} pixels")
        check(any(picture.pixel(x, y)[:3] == colours[0] for y in range(0, 900, 3) for x in range(0, 1200, 3)),
              "the PNG shows the first curve's colour")


def test_the_map_drawn_through_the_canvas_keeps_its_cells_sharp(context):
    """The map's cells, one image pixel each, are scaled up without
    smoothing: the middle of a cell without a value is exactly the grey of
    "not yet computed", that of a cell at the scale's top exactly the top
    colour, at ratios 1 and 2. Its SVG carries the cells as a PNG."""
    page = context.page
    for ratio in (1.0, 2.0):
        load(page, "", ratio=ratio)
        # 400 to 600 V above 70 degrees: no order of the grating crosses a cell.
        found = page.eval("""(() => {
            const canvas = document.createElement('canvas');
            canvas.style.cssText = 'position: fixed; left: 0; top: 0; width: 600px; height: 450px; z-index: 99';
            document.body.appendChild(canvas);
            const values = [];
            for (let d = 0; d < 3; ++d)
                for (let v = 0; v < 3; ++v)
                    values.push(v === 0 ? NaN : 1e8);
            const drawn = Beugung.diagram(canvas, {kind: 'map', voltage: [400, 600, 100], detector: [700, 900, 100],
                                                   values: values});
            const ratio = canvas.width / 600;
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            const at = ([x, y]) => {
                const i = 4 * (Math.round(y * ratio) * canvas.width + Math.round(x * ratio));
                return [pixels[i], pixels[i + 1], pixels[i + 2]];
            };
            // Also 40 % of the way to the next cell in the row: smoothing
            // would blend the two there.
            const toward = (c, i) => {
                const next = drawn.cells[i % 3 < 2 ? i + 1 : i - 1];
                return at([c[0] + 0.4 * (next[0] - c[0]), c[1]]);
            };
            return {cells: drawn.cells.map((c, i) => ({value: c[2], colours: [at(c), toward(c, i)]})), top: drawn.top,
                    svg: drawn.svg.includes('data:image/png;base64,')};
        })()""")
        check(len(found["cells"]) == 9, f"{len(found['cells'])} cells")
        for number, cell in enumerate(found["cells"]):
            wanted = found["top"] if cell["value"] else [200, 200, 200]
            for colour in cell["colours"]:
                check(colour == wanted, f"cell {number} is {colour}, not {wanted}, at ratio {ratio}")
        check(found["svg"], "the map's SVG has its cells as PNG")


# axe-core, installed by ./dev (npm ci in tests/web).
AXE = Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"


def axe_violations(page):
    """What axe-core finds in the page as it is now, all of its rules."""
    if not page.eval("typeof axe !== 'undefined'"):
        page.eval(AXE.read_text(encoding="utf-8") + "; true")
    return page.eval("axe.run(document, {resultTypes: ['violations']}).then((r) => r.violations.map((v) => "
                     "`${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`))")


def test_axe_finds_nothing(context):
    """On the info page, in the simulation and with "Messkurve" open."""
    if not AXE.exists():
        check(os.environ.get("BEUGUNG_REQUIRE_WEB") != "1", f"{AXE} is missing (./dev test installs it)")
        return "skipped: axe-core not installed"
    page = context.page
    page.load()
    found = {"info page": axe_violations(page)}
    page.click_control("Button6")
    found["simulation"] = axe_violations(page)
    page.eval("document.getElementById('MesskurveOeffnen').click(); true")
    chromium.wait_for(lambda: page.eval("!!document.querySelector('.curve-panel:not([hidden])')"), 10, "the panel")
    found["panel open"] = axe_violations(page)
    wrong = [f"{state}: {v}" for state, violations in found.items() for v in violations]
    check(not wrong, "\n  " + "\n  ".join(wrong))


TESTS = [test_an_abort_after_the_start_is_said_with_neu_laden, test_every_tab_stop_is_in_view, test_zur_simulation_passes_the_focus_to_the_incidence,
         test_a_click_on_what_takes_no_focus_keeps_it, test_the_focus_frame_shows_whatever_moved_the_focus,
         test_arrow_keys_on_a_push_button_move_the_focus, test_the_wheel_steps_a_scroll_bar,
         test_f1_shows_the_info_page, test_the_beam_is_crisp_at_every_pixel_ratio, test_a_failed_load_says_why,
         test_the_loading_note_names_no_file_while_loading, test_a_missing_picture_is_said_in_its_place,
         test_the_window_fits_the_viewport, test_the_start_zoom_in_the_address, test_a_phone_held_upright,
         test_touch_targets_are_a_finger_wide, test_the_curve_panel_at_the_windows_scale,
         test_a_link_carries_the_settings, test_a_link_carries_the_inner_potential,
         test_a_bad_link_starts_normally_with_a_note,
         test_offline_after_one_visit, test_an_update_copied_halfway_keeps_the_old_version,
         test_the_site_installs_as_an_app, test_what_screen_readers_get, test_print_is_a4_landscape_with_the_whole_window,
         test_a_diagram_drawn_through_the_canvas_has_its_curves_colours,
         test_the_map_drawn_through_the_canvas_keeps_its_cells_sharp, test_axe_finds_nothing]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--layout", dest="layout_file", type=Path, required=True)
    parser.add_argument("--only", help="run the tests whose names contain this")
    context = parser.parse_args(namespace=Context())
    status = chromium.missing_status("page_test", context.site)
    if status is not None:
        return status
    context.layout = form_layout.Layout(context.layout_file)
    tests = [test for test in TESTS if not context.only or context.only in test.__name__]
    return chromium.run_tests(tests, context, (Failure,), clean_page=True,
                              prepare=lambda c: setattr(c, "page", Page(c.browser, c.server.origin)))


if __name__ == "__main__":
    sys.exit(main())
