#!/usr/bin/python3
"""The browser edition's "Messkurve" panel in headless Chromium, against the desktop.

  curve_panel_test.py --site build-web/site --reference build/tests/web/curve_reference --beugung build/beugung

The page is served on a free loopback port and driven with real keys and
clicks through the DevTools protocol. What the panel shows and saves for the
readings it recorded is compared with what the desktop's curve window shows
and saves for the same readings: --reference is a native tool linked with the
desktop's curve code (CurveReference.cpp), which computes the intensities
with the desktop's model, or takes the browser's for a byte-for-byte check of
the files. The map ("Karte") is compared with the command line's --map
(--beugung).

Exit status 77 (skipped) when the site is not built or Chromium is missing,
unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import base64
import json
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402
import png  # noqa: E402
import window_test  # noqa: E402

# The readouts agree exactly; the unrounded values of the browser's doubles
# and the desktop's extended reals by far less than this (browser_test.py).
RAW_TOLERANCE = 1e-6
RAW_COLUMNS_EN = ("intensity_raw", "mean_intensity_raw")
RAW_COLUMNS_DE = ("Intensit\u00e4t ungerundet", "zeitlich gemittelt ungerundet")
F2 = ("F2", 113)
ESCAPE = ("Escape", 27)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def press(page, key):
    if key in window_test.KEYS:
        page.key(key)
        return
    code, keycode = {"F2": F2, "Escape": ESCAPE}[key]
    common = {"key": key, "code": code, "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode}
    page.browser.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", **common})
    page.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", **common})


def state(page):
    return page.eval("Beugung.curvePanel()")


def text(page, name):
    return page.eval(f"document.getElementById({json.dumps(name)}).textContent")


def hidden(page, name):
    return page.eval(f"document.getElementById({json.dumps(name)}).hidden")


def reference(context, readings, given=False, compute=False):
    """The desktop's texts and files for `readings` (the panel's list)."""
    lines = []
    for r in readings:
        lattice = "surface" if r["surfaceOnly"] else "space"
        setting = f"{r['voltage']} {r['incidence']} {r['detector']} {lattice}"
        lines.append(f"given {setting} {r['intensity']!r}" if given else f"reading {setting}")
    if compute:
        lines.append("compute")
    done = subprocess.run([str(context.reference)], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          check=False, timeout=300)
    check(done.returncode == 0, f"curve_reference failed: {done.stderr.strip()}")
    return json.loads(done.stdout)


def csv_problems(browser_text, desktop_text, german):
    """Field by field; the unrounded columns within RAW_TOLERANCE, relative."""
    separator = ";" if german else ","
    browser_lines, desktop_lines = browser_text.splitlines(), desktop_text.splitlines()
    if len(browser_lines) != len(desktop_lines):
        return [f"{len(browser_lines)} lines, the desktop {len(desktop_lines)}"]
    if browser_lines[0] != desktop_lines[0]:
        return [f"head {browser_lines[0]!r}, the desktop {desktop_lines[0]!r}"]
    heads = desktop_lines[0].split(separator)
    raw = RAW_COLUMNS_DE if german else RAW_COLUMNS_EN
    wrong = []
    for number, (b, d) in enumerate(zip(browser_lines[1:], desktop_lines[1:]), start=2):
        for head, bf, df in zip(heads, b.split(separator), d.split(separator)):
            if head in raw and bf and df:
                bv, dv = float(bf.replace(",", ".")), float(df.replace(",", "."))
                if abs(bv - dv) > RAW_TOLERANCE * abs(dv) + 1e-9:
                    wrong.append(f"line {number} {head}: {bf}, the desktop {df}")
            elif bf != df:
                wrong.append(f"line {number} {head}: {bf!r}, the desktop {df!r}")
    return wrong[:5]


def download(page, folder, format_key, suffix=".csv", name="messkurve", title="Messkurve speichern"):
    """"Speichern …" in `format_key`'s format, the dialog titled `title`;
    the bytes the browser saved as `name` with `suffix`."""
    folder.mkdir(parents=True, exist_ok=True)
    page.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder)})
    page.click_control("Speichern")
    chromium.wait_for(lambda: page.eval("document.getElementById('SpeichernDialog').open"), 10, "the save dialog")
    check(text(page, "SpeichernTitel") == title, f"the save dialog is titled {text(page, 'SpeichernTitel')!r}")
    page.eval(f"document.getElementById('Format-{format_key}').click()")
    page.click_control("SpeichernOk")
    target = folder / (name + suffix)
    chromium.wait_for(lambda: target.exists() and not list(folder.glob("*.crdownload")), 30,
                      f"{target.name} in the download folder")
    return target.read_bytes()


def open_with_f2(page, query="?zoom=100"):
    page.load(query)
    check(hidden(page, "Messkurve"), "the panel shows before F2")
    page.focus("ScrollBar2")
    press(page, "F2")
    chromium.wait_for(lambda: not hidden(page, "Messkurve"), 10, "F2 to open the panel")


def test_f2_and_the_button_open_the_panel_beside_an_unchanged_window(context):
    page = context.page
    page.load("?zoom=100")
    window = page.eval("(() => { const r = document.querySelector('.tk-form').getBoundingClientRect(); "
                       "return {x: r.left, y: r.top, width: r.width, height: r.height}; })()")
    before = page.screenshot(window)
    page.focus("ScrollBar2")
    press(page, "F2")
    chromium.wait_for(lambda: not hidden(page, "Messkurve"), 10, "F2 to open the panel")
    check(page.eval("document.getElementById('Messkurve').contains(document.activeElement)"),
          f"the focus is on {page.focused()!r}, not in the panel")
    # Opened, it is heard with its maximum and Auswertung, in words.
    chromium.wait_for(lambda: page.eval("document.getElementById('Ansage').textContent")
                      .startswith("Messkurve. Maximum: 50,7 Grad, Intensität 9,392. Auswertung: aus U gleich 54 Volt"),
                      5, "the panel announced with its maximum")
    page.eval("window.scrollTo(0, 0)")
    panel = page.rect("Messkurve")
    check(panel["top"] >= window["y"] + window["height"], f"the panel {panel} overlaps the window {window}")
    check(page.screenshot(window) == before, "the window's pixels changed when the panel opened")
    check(page.eval("document.getElementById('Diagramm').getAttribute('aria-label')") == "Diagramm der Messreihen",
          "the diagram has no name")
    # Tab walks the panel's controls in their order, then leaves it: through
    # the browser's own controls back to the window's first stop.
    inside = page.eval("Array.from(document.querySelectorAll('#Messkurve button, #Messkurve input, #Messkurve select'))"
                       ".filter(e => !e.disabled && !e.closest('dialog')).map(e => e.id)")
    page.eval(f"document.getElementById({json.dumps(inside[0])}).focus()")
    visited = []
    for _ in range(len(inside) + 6):
        page.key("Tab")
        visited.append(page.focused())
        if visited[-1] == "ScrollBar3":
            break
    check(visited[:len(inside) - 1] == inside[1:] and visited[-1] == "ScrollBar3",
          f"Tab visited {visited}, the panel's controls are {inside}")
    page.eval(f"document.getElementById({json.dumps(inside[0])}).focus()")
    press(page, "Escape")
    chromium.wait_for(lambda: hidden(page, "Messkurve"), 10, "Esc to close the panel")
    check(page.focused() == "ScrollBar2", f"after Esc the focus is on {page.focused()!r}")
    page.click_control("MesskurveOeffnen")
    chromium.wait_for(lambda: not hidden(page, "Messkurve"), 10, "the bar's button to open the panel")


def step_voltage(page, count):
    """`count` Right presses on the voltage bar."""
    page.focus("ScrollBar2")
    for _ in range(count):
        page.key("ArrowRight")


def ten_voltage_steps(page):
    """The panel opened with F2 and ten voltage steps from 54 V: the
    readings, eleven with the one at the start."""
    open_with_f2(page)
    step_voltage(page, 10)
    chromium.wait_for(lambda: len(state(page)["readings"]) == 11, 10, "eleven readings")
    return state(page)["readings"]


def test_ten_voltage_steps_read_as_on_the_desktop(context):
    page = context.page
    readings = ten_voltage_steps(page)
    check([r["voltage"] for r in readings] == list(range(54, 65)), f"voltages {[r['voltage'] for r in readings]}")
    desktop = reference(context, readings)
    check(desktop["rows"] == [[str(v), desktop["rows"][i][1]] for i, v in enumerate(range(54, 65))],
          f"the desktop's table {desktop['rows']}")
    chromium.wait_for(lambda: text(page, "Maximum") == desktop["maximum"], 10,
                      f"the maximum line {desktop['maximum']!r} (shows {text(page, 'Maximum')!r})")
    check(text(page, "Auswertung") == desktop["evaluation"],
          f"Auswertung {text(page, 'Auswertung')!r}, the desktop {desktop['evaluation']!r}")
    check(text(page, "MesskurveStatus") == desktop["count"],
          f"status {text(page, 'MesskurveStatus')!r}, the desktop {desktop['count']!r}")
    check(state(page)["rows"] == desktop["rows"], f"rows {state(page)['rows']}, the desktop {desktop['rows']}")
    description = page.eval("document.getElementById('Diagramm').getAttribute('aria-description')")
    check(description == desktop["description"] and "Maximum: " in description and "Pikometer" in description,
          f"the diagram's description {description!r}, the desktop's {desktop['description']!r}")

    # The table as the desktop shows it.
    page.click_control("Tabelle")
    chromium.wait_for(lambda: not hidden(page, "Messtabelle"), 10, "the table")
    shown = page.eval("Array.from(document.querySelectorAll('#Messtabelle tbody tr'))"
                      ".map(r => Array.from(r.querySelectorAll('td')).map(c => c.textContent))")
    heads = page.eval("Array.from(document.querySelectorAll('#Messtabelle thead th')).map(c => c.textContent)")
    check(shown == desktop["rows"] and heads == desktop["table_heads"], f"the table {heads} {shown}")

    # Löschen asks; Rückgängig brings the points back.
    page.click_control("Loeschen")
    chromium.wait_for(lambda: page.eval("document.getElementById('LoeschenFrage').open"), 10, "the question")
    check(text(page, "LoeschenText") == desktop["clear_question"], f"question {text(page, 'LoeschenText')!r}")
    check(page.focused() == "LoeschenNein", f"the default answer is {page.focused()!r}")
    page.click_control("LoeschenJa")
    chromium.wait_for(lambda: state(page)["rows"] == [], 10, "the points to go")
    check(text(page, "MesskurveStatus") == desktop["cleared"], f"status {text(page, 'MesskurveStatus')!r}")
    page.click_control("Rueckgaengig")
    chromium.wait_for(lambda: state(page)["rows"] == desktop["rows"], 10, "Rückgängig to bring them back")


# The panel's two canvases laid over each other against the same diagram
# drawn afresh in one pass: the number of pixels whose colour differs by more
# than the rounding of laying a translucent layer over another, and whether
# the live canvas holds any ink at all.
COMPARE_WITH_A_FRESH_DRAWING = """(() => {
    const background = document.getElementById('DiagrammHintergrund');
    const live = document.getElementById('Diagramm');
    // Read back only from canvases of this test's own, made for reading.
    const surface = () => {
        const canvas = document.createElement('canvas');
        canvas.width = live.width;
        canvas.height = live.height;
        return [canvas, canvas.getContext('2d', {willReadFrequently: true})];
    };
    const [shown, context] = surface();
    context.drawImage(background, 0, 0);
    context.drawImage(live, 0, 0);
    const [fresh, freshContext] = surface();
    Beugung.curvePanelDrawAfresh(fresh);
    const [, liveContext] = surface();
    liveContext.drawImage(live, 0, 0);
    const a = context.getImageData(0, 0, shown.width, shown.height).data;
    const b = freshContext.getImageData(0, 0, shown.width, shown.height).data;
    const ink = liveContext.getImageData(0, 0, shown.width, shown.height).data;
    let differing = 0, inked = 0;
    for (let i = 0; i < a.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 4; ++c)
            most = Math.max(most, Math.abs(a[i + c] - b[i + c]));
        if (most > 2)
            ++differing;
        if (ink[i + 3] !== 0)
            ++inked;
    }
    return {differing, inked, width: shown.width, height: shown.height};
})()"""


def drawn_as_afresh(page, when):
    chromium.wait_for(lambda: not state(page)["refreshPending"], 10, "the refresh " + when)
    compared = page.eval(COMPARE_WITH_A_FRESH_DRAWING)
    check(compared["width"] > 100 and compared["height"] > 100, f"the diagram is {compared}")
    check(compared["differing"] == 0, f"{when}: {compared['differing']} pixels differ from the diagram drawn afresh")
    return compared


def test_what_is_drawn_is_what_was_measured(context):
    """Eight voltage steps, one at a time, draw one curve whose x axis spans
    them, the picture always that of the diagram drawn afresh; after
    "Löschen" nothing of the deleted series is left on the canvas."""
    page = context.page
    open_with_f2(page)
    page.focus("ScrollBar2")
    for step in range(8):
        page.key("ArrowLeft" if step < 4 else "ArrowRight")
        chromium.wait_for(lambda: len(state(page)["readings"]) == step + 2, 10, f"reading {step + 2}")
        drawn_as_afresh(page, f"after step {step + 1}")
    panel = state(page)
    voltages = sorted(r["voltage"] for r in panel["readings"])
    check(panel["xMin"] <= voltages[0] and panel["xMax"] >= voltages[-1] and panel["xMax"] - panel["xMin"] <= 20,
          f"the x axis {panel['xMin']} .. {panel['xMax']} for the voltages {voltages}")
    check(len(panel["rows"]) == 5, f"one series of 50 .. 54 V: {panel['rows']}")

    # The cursor by keys in the focused diagram, drawn on it.
    rows = panel["rows"]
    page.focus("Diagramm")
    for key, row in (("Home", 0), ("ArrowRight", 1), ("ArrowRight", 2), ("End", 4), ("ArrowLeft", 3)):
        page.key(key)
        expected = f"Cursor: {rows[row][0]} V \u2013 Intensit\u00e4t {rows[row][1]}"
        chromium.wait_for(lambda: state(page)["cursor"] == expected, 10,
                          f"{expected!r} after {key} (shows {state(page)['cursor']!r})")
        check(not hidden(page, "Cursor"), "the cursor's line is hidden")
        drawn_as_afresh(page, f"with the cursor after {key}")

    # Zoom: + in the diagram, the wheel, a dragged box; 0 and "Ganze Kurve"
    # show the whole curve again. The picture stays the diagram drawn afresh.
    whole = (panel["xMin"], panel["xMax"])
    check(page.eval("document.getElementById('GanzeKurve').disabled"), "Ganze Kurve is enabled unzoomed")

    def shown_range():
        return state(page)["shownXMin"], state(page)["shownXMax"]

    def narrower():
        low, high = shown_range()
        return whole[0] <= low and high <= whole[1] and high - low < whole[1] - whole[0]

    plus = {"key": "+", "code": "Equal", "windowsVirtualKeyCode": 187, "nativeVirtualKeyCode": 187, "text": "+"}
    page.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", **plus})
    page.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", **plus})
    chromium.wait_for(lambda: state(page)["zoomed"] and narrower(), 10, f"+ to zoom in (shows {shown_range()})")
    drawn_as_afresh(page, "zoomed with +")
    check(not page.eval("document.getElementById('GanzeKurve').disabled"), "Ganze Kurve is disabled while zoomed")
    zero = {"key": "0", "code": "Digit0", "windowsVirtualKeyCode": 48, "nativeVirtualKeyCode": 48, "text": "0"}
    page.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", **zero})
    page.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", **zero})
    chromium.wait_for(lambda: not state(page)["zoomed"] and shown_range() == whole, 10, "0 to show the whole curve")

    canvas = page.rect("Diagramm")
    middle = (canvas["left"] + canvas["width"] / 2, canvas["top"] + canvas["height"] / 2)
    page.browser.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": middle[0], "y": middle[1],
                                                   "deltaX": 0, "deltaY": -100})
    chromium.wait_for(lambda: state(page)["zoomed"] and narrower(), 10, f"the wheel to zoom in ({shown_range()})")
    page.click_control("GanzeKurve")
    chromium.wait_for(lambda: not state(page)["zoomed"], 10, "Ganze Kurve")

    left, top = canvas["left"] + canvas["width"] * 0.35, canvas["top"] + canvas["height"] * 0.3
    right, bottom = canvas["left"] + canvas["width"] * 0.65, canvas["top"] + canvas["height"] * 0.7
    page.browser.send("Input.dispatchMouseEvent", {"type": "mousePressed", "x": left, "y": top, "button": "left",
                                                   "buttons": 1, "clickCount": 1})
    for step in range(1, 6):
        page.browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "button": "left", "buttons": 1,
                                                       "x": left + (right - left) * step / 5,
                                                       "y": top + (bottom - top) * step / 5})
    page.browser.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": right, "y": bottom,
                                                   "button": "left", "buttons": 0, "clickCount": 1})
    chromium.wait_for(lambda: state(page)["zoomed"] and narrower(), 10, f"the box to zoom in ({shown_range()})")
    drawn_as_afresh(page, "zoomed to a box")
    page.click_control("GanzeKurve")
    chromium.wait_for(lambda: not state(page)["zoomed"], 10, "Ganze Kurve after the box")

    # Two fingers parting in the diagram.
    def fingers(kind, spread):
        points = [] if kind == "touchEnd" else [
            {"x": middle[0] - spread, "y": middle[1], "id": 1}, {"x": middle[0] + spread, "y": middle[1], "id": 2}]
        page.browser.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    fingers("touchStart", 20)
    for spread in (30, 45, 60):
        fingers("touchMove", spread)
    fingers("touchEnd", 0)
    chromium.wait_for(lambda: state(page)["zoomed"] and narrower(), 10, f"the pinch to zoom in ({shown_range()})")
    page.click_control("GanzeKurve")
    chromium.wait_for(lambda: not state(page)["zoomed"], 10, "Ganze Kurve after the pinch")

    page.eval("document.getElementById('Loeschen').scrollIntoView({block: 'center'})")
    page.click_control("Loeschen")
    chromium.wait_for(lambda: page.eval("document.getElementById('LoeschenFrage').open"), 10, "the question")
    page.click_control("LoeschenJa")
    chromium.wait_for(lambda: state(page)["rows"] == [], 10, "the points to go")
    compared = drawn_as_afresh(page, "after Löschen")
    check(compared["inked"] == 0, f"{compared['inked']} pixels of the deleted series are still drawn")
    page.click_control("Rueckgaengig")
    chromium.wait_for(lambda: len(state(page)["rows"]) == 5, 10, "Rückgängig")
    drawn_as_afresh(page, "after Rückgängig")


def test_the_panel_prints_on_one_a4_page(context):
    """"Drucken …" asks for name, class and date and prints the chosen
    series' diagram, its Maximum and Auswertung lines and its table alone
    on one A4 page; the browser's own print puts the same page after the
    window instead of the panel."""
    page = context.page
    readings = ten_voltage_steps(page)
    desktop = reference(context, readings)
    chromium.wait_for(lambda: text(page, "Maximum") == desktop["maximum"], 10, "the maximum line")
    # What the page is when the print dialog takes it.
    page.eval("window.printed = 0; window.print = () => { window.printed += 1; "
              "window.printedClass = document.documentElement.className; "
              "const size = document.getElementById('MesskurveDruckSeite'); "
              "window.printedSize = size ? size.textContent : null; }")
    page.eval("document.getElementById('Drucken').scrollIntoView({block: 'center'})")
    page.click_control("Drucken")
    chromium.wait_for(lambda: page.eval("document.getElementById('DruckDialog').open"), 10, "the print dialog")
    today = page.eval("new Date().toLocaleDateString('de-DE')")
    check(page.eval("document.getElementById('DruckDatum').value") == today, "the dialog does not offer today")
    check(page.focused() == "DruckName", f"the focus is on {page.focused()!r}")
    page.eval("document.getElementById('DruckName').value = 'Anna Beispiel'")
    page.eval("document.getElementById('DruckKlasse').value = '10b'")
    page.click_control("DruckOk")
    chromium.wait_for(lambda: page.eval("window.printed") == 1, 10, "the print")
    printed = page.eval("document.getElementById('MesskurveDruck').textContent")
    for part in (f"Name: Anna Beispiel   Klasse: 10b   Datum: {today}", desktop["maximum"], desktop["evaluation"],
                 desktop["table_heads"][0]) + tuple(row[1] for row in desktop["rows"]):
        check(part in printed, f"the printed page lacks {part!r}: {printed!r}")
    check(page.eval("document.getElementById('MesskurveDruck').querySelector('svg') !== null"),
          "the printed page has no diagram")

    # As the printer gets it: the page alone, on one A4 page.
    check("curve-printing" in page.eval("window.printedClass") and page.eval("window.printedSize"),
          "the page was not made the printed page alone for the print")
    check(not page.eval("document.documentElement.classList.contains('curve-printing')"),
          "after printing the page's own print is still the printed page alone")
    page.eval("document.documentElement.classList.add('curve-printing'); "
              "const size = document.createElement('style'); size.id = 'AsPrinted'; "
              "size.textContent = window.printedSize; document.head.append(size)")
    page.browser.send("Emulation.setEmulatedMedia", {"media": "print"})
    shown = page.eval("Array.from(document.body.children).filter(e => getComputedStyle(e).display !== 'none')"
                      ".map(e => e.id)")
    check(shown == ["MesskurveDruck"], f"printed besides the page: {shown}")
    pdf = base64.b64decode(page.browser.send("Page.printToPDF", {"preferCSSPageSize": True})["data"])
    pages = len(re.findall(rb"/Type\s*/Page(?![s\w])", pdf))
    check(pages == 1, f"the printed page takes {pages} pages")
    box = re.search(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)", pdf)
    check(box and abs(float(box.group(1)) - 595.3) < 2 and abs(float(box.group(2)) - 841.9) < 2,
          f"the page is not A4 upright: {box.groups() if box else None}")

    # The browser's own print: the window, then this page in place of the panel.
    page.eval("document.documentElement.classList.remove('curve-printing'); document.getElementById('AsPrinted').remove()")
    check(page.eval("getComputedStyle(document.getElementById('Messkurve')).display") == "none",
          "the page's print shows the panel over the apparatus")
    check(page.eval("getComputedStyle(document.getElementById('MesskurveDruck')).display") == "block",
          "the page's print leaves out the printed page")
    page.browser.send("Emulation.setEmulatedMedia", {"media": ""})

def test_saved_files_equal_the_desktops(context):
    page = context.page
    readings = ten_voltage_steps(page)
    same_numbers = reference(context, readings, given=True)
    desktop = reference(context, readings)
    with tempfile.TemporaryDirectory() as folder:
        for german, key in ((True, "csv-de"), (False, "csv")):
            saved = download(page, Path(folder) / key, key).decode("utf-8")
            form = "csv_de" if german else "csv_en"
            check(saved == same_numbers[form], f"{key}: the file differs from the desktop's for the same numbers:\n"
                                               f"{saved[:300]}\n---\n{same_numbers[form][:300]}")
            wrong = csv_problems(saved, desktop[form], german)
            check(not wrong, f"{key} against the desktop's own readings: " + "; ".join(wrong))
    check(not state(page)["unsaved"], "the series still count as unsaved after saving them")

    # The diagram as pictures, at the command line's size (1200 x 900), with
    # the titles of a file, and the diagram on the screen drawn.
    with tempfile.TemporaryDirectory() as folder:
        picture = png.Image(download(page, Path(folder) / "png", "png", ".png"))
        check((picture.width, picture.height) == (1200, 900), f"the PNG is {picture.width} x {picture.height}")
        check(len({picture.pixel(x, y) for x in range(0, 1200, 37) for y in range(0, 900, 29)}) > 2,
              "the PNG is blank")
        svg = ElementTree.fromstring(download(page, Path(folder) / "svg", "svg", ".svg"))
        words = " ".join(svg.itertext())
        check(desktop["title"] in words and desktop["picture_subtitle"] in words and desktop["subtitle"] not in words,
              f"the SVG's texts: {words[:300]!r}")
    check(state(page)["unsaved"] is False, "a picture changed whether the series count as saved")
    # The four formats are one radio group: one stop for Tab, the arrows choose.
    page.click_control("Speichern")
    chromium.wait_for(lambda: page.eval("document.getElementById('SpeichernDialog').open"), 10, "the save dialog")
    chosen = page.focused()
    walked = []
    for _ in range(3):
        page.key("Tab")
        walked.append(page.focused())
    check(chosen.startswith("Format-") and walked == ["SpeichernOk", "SpeichernAbbrechen", chosen],
          f"Tab from {chosen!r} in the save dialog: {walked}")
    page.key("ArrowDown")
    check(page.focused() != chosen and page.focused().startswith("Format-")
          and page.eval("document.activeElement.checked"), f"Down on the formats reached {page.focused()!r}")
    page.click_control("SpeichernAbbrechen")
    colours = ("(name) => { const c = document.getElementById(name); const d = c.getContext('2d')"
               ".getImageData(0, 0, c.width, c.height).data; const seen = new Set();"
               "for (let i = 0; i < d.length; i += 4) if (d[i + 3]) seen.add(d[i] + ',' + d[i + 1] + ',' + d[i + 2]);"
               "return seen.size; }")
    for layer in ("DiagrammHintergrund", "Diagramm"):
        drawn = page.eval(f"({colours})({json.dumps(layer)})")
        check(drawn > 2, f"the diagram's layer {layer} shows {drawn} colours")


def test_computing_leaves_the_scroll_bars_answering(context):
    page = context.page
    open_with_f2(page)
    # The space lattice: a curve long enough to press keys while it runs.
    page.focus("RadioButton4")
    page.key("ArrowDown")
    chromium.wait_for(lambda: page.checked("RadioButton5"), 10, "the space lattice")
    page.focus("ScrollBar2")
    page.key("ArrowRight")
    chromium.wait_for(lambda: state(page)["rows"] and len(state(page)["rows"]) == 2, 10, "a voltage series")
    page.click_control("KurveBerechnen")
    chromium.wait_for(lambda: state(page)["computing"], 10, "the computation to start")
    total = state(page)["total"]
    check(total == 640 - 8 + 1, f"{total} points along the voltage")
    check(state(page)["computingOnWorkers"], "the curve is not computed on workers")
    chromium.wait_for(lambda: state(page)["done"] > 0, 30, "the curve's first points")
    page.focus("ScrollBar2")
    readouts = [page.value("Edit2")]
    for _ in range(3):
        page.key("ArrowRight")
        chromium.wait_for(lambda: page.value("Edit2") != readouts[-1], 10, "the readout to follow a key")
        readouts.append(page.value("Edit2"))
    during = state(page)
    check(during["computing"] and 0 < during["done"] < total,
          f"the keys were not answered during the computation ({during['done']} of {total} done)")
    progress = page.eval("document.getElementById('Fortschritt').value")
    check(0 < progress < total, f"the progress bar shows {progress} of {total}")
    chromium.wait_for(lambda: not state(page)["computing"], 300, "the computation to end")
    check(state(page)["computedPoints"] == total, f"{state(page)['computedPoints']} points computed")

    # The computed curve in the file as the desktop computes it.
    readings = state(page)["readings"]
    desktop = reference(context, readings, compute=True)
    with tempfile.TemporaryDirectory() as folder:
        saved = download(page, Path(folder), "csv").decode("utf-8")
    wrong = csv_problems(saved, desktop["csv_en"], False)
    check(not wrong, "the computed curve against the desktop's: " + "; ".join(wrong))

    # Abbrechen stops a second run.
    page.click_control("KurveBerechnen")
    chromium.wait_for(lambda: state(page)["computing"], 10, "the second computation to start")
    page.click_control("Abbrechen")
    chromium.wait_for(lambda: not state(page)["computing"], 10, "Abbrechen to stop it")
    check(text(page, "MesskurveStatus") == desktop["cancelled"], f"status {text(page, 'MesskurveStatus')!r}")


def test_leaving_the_page_asks_while_series_are_unsaved(context):
    page = context.page
    browser = page.browser
    page.load("?zoom=100")
    asked = browser.leave_questions
    page.load("?zoom=100")
    check(browser.leave_questions == asked, "leaving asked with only the start reading recorded")
    step_voltage(page, 3)
    chromium.wait_for(lambda: state(page)["unsaved"], 10, "the readings to count as unsaved")
    page.load("?zoom=100")
    check(browser.leave_questions == asked + 1, "leaving with unsaved readings asked nothing")
    # Saved, they may go without a question.
    step_voltage(page, 3)
    chromium.wait_for(lambda: state(page)["unsaved"], 10, "the readings to count as unsaved")
    press(page, "F2")
    chromium.wait_for(lambda: not hidden(page, "Messkurve"), 10, "F2 to open the panel")
    with tempfile.TemporaryDirectory() as folder:
        download(page, Path(folder), "csv")
    check(not state(page)["unsaved"], "saving left the series unsaved")
    page.load("?zoom=100")
    check(browser.leave_questions == asked + 1, "leaving asked after the series were saved")


def journal_keys(page):
    return page.eval("Object.keys(localStorage).filter((k) => k.startsWith('beugung-messreihen:')).sort()")


def shown_table(page):
    """The table's rows as the panel shows them, "Tabelle" pressed."""
    if page.attribute("Tabelle", "aria-pressed") != "true":
        page.click_control("Tabelle")
    chromium.wait_for(lambda: not hidden(page, "Messtabelle"), 10, "the table to show")
    rows = page.eval("[...document.querySelectorAll('#Messtabelle tbody tr')].map((r) => r.textContent)")
    check(len(rows) == 20, f"the table shows {len(rows)} rows")
    return rows


def leave_and_come_back(page):
    """The page left as a closed tab leaves it, then opened afresh; its
    journal stays in the origin's storage."""
    page.browser.open("about:blank", "true", keep_journals=True)
    page.load("?zoom=100", keep_journals=True)


def restore_question(page):
    chromium.wait_for(lambda: page.eval("document.getElementById('WiederherstellenFrage') !== null "
                                        "&& document.getElementById('WiederherstellenFrage').open"),
                      10, "the question to restore the series")
    return text(page, "WiederherstellenText")


def test_a_tab_left_with_twenty_points_offers_them_back(context):
    page = context.page
    open_with_f2(page)
    step_voltage(page, 19)
    chromium.wait_for(lambda: len(state(page)["rows"]) == 20 and not state(page)["refreshPending"], 10,
                      "20 points in the table")
    before = state(page)
    shown_before = shown_table(page)
    leave_and_come_back(page)
    question = restore_question(page)
    check(question.startswith("Messreihen vom ") and question.endswith(" Uhr wiederherstellen?"),
          f"the question reads {question!r}")
    # The start's reading at 50.7 degrees is a series of its own, and is
    # taken over by the voltage's series: 21 points in all.
    check(text(page, "WiederherstellenHinweis") == "21 Punkte in 2 Reihen, beim letzten Mal nicht gespeichert.",
          text(page, "WiederherstellenHinweis"))
    page.click_control("WiederherstellenJa")
    chromium.wait_for(lambda: not page.eval("document.getElementById('WiederherstellenFrage').open"), 10,
                      "the question to close")
    after = state(page)
    check(after["rows"] == before["rows"], f"restored rows {after['rows'][:3]}…, before {before['rows'][:3]}…")
    check(after["unsaved"], "the restored series count as saved")
    page.focus("ScrollBar2")
    press(page, "F2")
    chromium.wait_for(lambda: not hidden(page, "Messkurve") and not state(page)["refreshPending"], 10,
                      "F2 to open the panel")
    shown = shown_table(page)
    check(shown == shown_before, f"the table shows {shown[:80]!r}, before {shown_before[:80]!r}")
    # One journal, this tab's own, holds them now.
    check(len([k for k in journal_keys(page) if k.endswith(":teile")]) == 1, f"journals: {journal_keys(page)}")
    with tempfile.TemporaryDirectory() as folder:
        saved = download(page, Path(folder), "csv-de").decode("utf-8")
    expected = reference(context, before["readings"], given=True)["csv_de"]
    check(saved == expected, f"the restored CSV differs from the one of the readings:\n{saved[:300]}\n---\n"
                             f"{expected[:300]}")
    check(not [k for k in journal_keys(page) if k.endswith(":teile")], f"saving left the journal: {journal_keys(page)}")

    # Discarded: never asked again.
    step_voltage(page, 3)
    chromium.wait_for(lambda: state(page)["unsaved"], 10, "the readings to count as unsaved")
    leave_and_come_back(page)
    restore_question(page)
    page.click_control("WiederherstellenNein")
    leave_and_come_back(page)
    check(not page.eval("document.getElementById('WiederherstellenFrage') !== null"), "asked again after Verwerfen")
    check(state(page)["rows"] == [] or len(state(page)["rows"]) <= 1, "the discarded series came back")


def ended(page):
    return page.eval("document.getElementById('Beendet') !== null")


def ask_ende(page):
    page.click_control("Button2")
    chromium.wait_for(lambda: page.eval("document.getElementById('EndeFrage') !== null "
                                        "&& document.getElementById('EndeFrage').open"), 10, "the question at Ende")
    check(text(page, "EndeText") == "Messreihen speichern?", f"Ende asks {text(page, 'EndeText')!r}")
    check(text(page, "EndeHinweis").endswith(" Messpunkte sind noch nicht gespeichert."), text(page, "EndeHinweis"))
    check(not ended(page), "the simulation ended before the answer")


def test_ende_asks_while_series_are_unsaved_and_they_stay_reachable(context):
    page = context.page
    browser = page.browser
    open_with_f2(page)
    page.click_control("Button6")  # "Zur Simulation": Ende is under the info page
    step_voltage(page, 5)
    chromium.wait_for(lambda: state(page)["unsaved"], 10, "the readings to count as unsaved")
    readings = state(page)["readings"]
    # "Abbrechen": nothing ends.
    ask_ende(page)
    page.click_control("EndeAbbrechen")
    check(not ended(page) and not page.eval("document.getElementById('EndeFrage').open"), "Abbrechen ended it")

    # "Speichern …": the formats, the download, then the end.
    ask_ende(page)
    with tempfile.TemporaryDirectory() as folder:
        browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        page.click_control("EndeSpeichern")
        chromium.wait_for(lambda: page.eval("document.getElementById('SpeichernDialog').open"), 10, "the formats")
        page.eval("document.getElementById('Format-csv-de').click()")
        page.click_control("SpeichernOk")
        target = Path(folder) / "messkurve.csv"
        chromium.wait_for(lambda: target.exists() and not list(Path(folder).glob("*.crdownload")), 30,
                          "the file of the series")
        saved = target.read_text(encoding="utf-8")
    check(saved == reference(context, readings, given=True)["csv_de"], f"the file holds {saved[:200]!r}")
    chromium.wait_for(lambda: ended(page), 10, "the end after saving")

    # "Verwerfen" with "Kurve berechnen" running: the end; the computation
    # stops, and the series can still be saved from the ended page.
    open_with_f2(page)
    page.click_control("Button6")
    step_voltage(page, 4)
    chromium.wait_for(lambda: state(page)["unsaved"], 10, "the readings to count as unsaved")
    readings = state(page)["readings"]
    page.click_control("KurveBerechnen")
    chromium.wait_for(lambda: state(page)["computing"], 10, "Kurve berechnen to run")
    ask_ende(page)
    page.click_control("EndeVerwerfen")
    chromium.wait_for(lambda: ended(page), 10, "the end after Verwerfen")
    check(not state(page)["computing"], "Kurve berechnen runs on after Ende")
    check(page.eval("document.getElementById('KurveBerechnen').disabled"), "Kurve berechnen can start after Ende")
    press(page, "Escape")
    page.click_control("EndeMesskurve")
    chromium.wait_for(lambda: not hidden(page, "Messkurve"), 10, "the ended page's Messkurve to open the panel")
    with tempfile.TemporaryDirectory() as folder:
        saved = download(page, Path(folder), "csv-de").decode("utf-8")
    check(saved == reference(context, readings, given=True)["csv_de"], "the series saved after Ende differ")


def map_state(page):
    return state(page)["map"]


def show_map(page):
    page.click_control("Karte")
    chromium.wait_for(lambda: map_state(page)["shown"], 10, "Karte to show the map")
    check(page.attribute("Karte", "aria-pressed") == "true", "the button Karte does not read as pressed")
    check(not hidden(page, "KartenBild") and hidden(page, "Diagramm") and hidden(page, "DiagrammHintergrund"),
          "the map does not take the diagram's place")


def command_line_map(context, incidence, surface_only, *extra):
    lattice = "surface" if surface_only else "space"
    done = subprocess.run([str(context.beugung), "--map", "--lattice", lattice, "--incidence", str(incidence), *extra],
                          capture_output=True, check=False, timeout=300)
    check(done.returncode == 0, f"beugung --map failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def check_map_csv(saved, expected):
    if saved != expected:
        wrong = [f"line {n}: {b!r}, the command line {d!r}"
                 for n, (b, d) in enumerate(zip(saved.splitlines(), expected.splitlines()), start=1) if b != d]
        raise Failure(f"the map's CSV ({len(saved.splitlines())} lines) differs from beugung --map's "
                      f"({len(expected.splitlines())}): " + "; ".join(wrong[:5]))


def map_and_curve_on_a_site_of_their_own(context, change_site, map_workers, curve_workers):
    """"Karte" of the surface and "Kurve berechnen" along the voltage in a copy
    of the site changed by change_site(folder): the points as the command line
    and the desktop compute them, with map_workers running after the map and
    curve_workers after the curve (None: any number)."""
    with tempfile.TemporaryDirectory(prefix="beugung-site-") as folder:
        site = Path(folder) / "site"
        shutil.copytree(context.site, site)
        change_site(site)
        with chromium.Server(site) as server:
            page = window_test.Page(context.browser, server.origin)
            open_with_f2(page)
            show_map(page)
            chromium.wait_for(lambda: not map_state(page)["computing"], 300, "the map to be computed")
            shown = map_state(page)
            check(map_workers is None or shown["workers"] == map_workers,
                  f"{shown['workers']} workers run after the map, not {map_workers}")
            check(shown["done"] == shown["total"], f"{shown['done']} of {shown['total']} points")
            expected = command_line_map(context, shown["incidence"], shown["surfaceOnly"]).decode("utf-8")
            check_map_csv(download(page, Path(folder) / "csv", "csv", name="karte", title="Karte speichern")
                          .decode("utf-8"), expected)
            page.click_control("Karte")
            chromium.wait_for(lambda: not map_state(page)["shown"], 10, "Karte to hide the map")
            page.focus("ScrollBar2")
            page.key("ArrowRight")
            chromium.wait_for(lambda: state(page)["rows"] and len(state(page)["rows"]) == 2, 10, "a voltage series")
            page.click_control("KurveBerechnen")
            chromium.wait_for(lambda: not state(page)["computing"], 300, "the computation to end")
            check(state(page)["computedPoints"] == 640 - 8 + 1, f"{state(page)['computedPoints']} points computed")
            after = map_state(page)["workers"]
            check(curve_workers is None or after == curve_workers,
                  f"{after} workers run after the curve, not {curve_workers}")
            desktop = reference(context, state(page)["readings"], compute=True)
            saved = download(page, Path(folder) / "curve", "csv").decode("utf-8")
            wrong = csv_problems(saved, desktop["csv_en"], False)
            check(not wrong, "the computed curve against the desktop's: " + "; ".join(wrong))


def test_without_workers_the_page_computes_alike(context):
    # A browser that starts no worker (here: a server without its script):
    # the map and the curve in slices on the page's thread, the same points.
    map_and_curve_on_a_site_of_their_own(context, lambda site: (site / "beugung-worker.js").unlink(), 0, 0)
    # The missing script is the only complaint.
    context.browser.problems[:] = [p for p in context.browser.problems if "beugung-worker.js" not in p]


def test_workers_failing_midway_leave_the_same_points(context):
    # Each worker fails at its seventh column of the map, or at its third run
    # of the curve's points: what it had is computed on the page, the rest
    # stepped there once none is left.
    def failing(kind, after):
        def change(site):
            worker = site / "beugung-worker.js"
            worker.write_text(worker.read_text(encoding="utf-8") + (
                "\nconst answer = self.onmessage;\nlet seen = 0;\nself.onmessage = (event) => {\n"
                f"    if (event.data.{kind} && ++seen > {after})\n"
                "        throw new Error('a worker fails');\n    answer(event);\n};\n"), encoding="utf-8")
        return change
    map_and_curve_on_a_site_of_their_own(context, failing("grid", 6), 0, 0)
    map_and_curve_on_a_site_of_their_own(context, failing("curve", 2), None, 0)
    context.browser.problems[:] = [p for p in context.browser.problems if "a worker fails" not in p]


def test_map_fills_coarse_to_fine_and_saves_what_the_command_line_writes(context):
    page = context.page
    open_with_f2(page)
    step_voltage(page, 2)  # points a save of the map must not count as saved
    chromium.wait_for(lambda: state(page)["unsaved"], 10, "the readings to count as unsaved")
    show_map(page)
    desktop = reference(context, state(page)["readings"])
    check(page.attribute("KartenBild", "aria-label") == desktop["map_name"]
          and page.attribute("KartenBild", "aria-description") == desktop["map_description"],
          "the map's name and description for screen readers differ from the desktop's")
    chromium.wait_for(lambda: not map_state(page)["computing"], 300, "the map to be computed")
    shown = map_state(page)
    check(shown["workers"] >= 1, "the map was not computed on workers")
    expected = command_line_map(context, shown["incidence"], shown["surfaceOnly"]).decode("utf-8")
    total = len(expected.splitlines()) - 1
    check(shown["done"] == shown["total"] == total, f"{shown['done']} of {shown['total']} points, the command line "
                                                     f"{total}")
    # Drawn as it filled: after the coarsest level a picture of the whole
    # plane with points still missing, the last drawing complete, and the
    # points only ever growing between drawings.
    drawings = shown["drawings"]
    check(drawings == sorted(drawings), f"the drawings went back: {drawings}")
    first_level = total // 40  # well below the coarsest level's share, 1/64 of the points
    check(any(first_level <= done < total for done in drawings),
          f"no coarse picture before the complete one: drawn at {drawings} of {total} points")
    check(drawings[-1] == total, f"the last drawing had {drawings[-1]} of {total} points")
    colours = page.eval("(() => { const c = document.getElementById('KartenBild'); const d = c.getContext('2d')"
                        ".getImageData(0, 0, c.width, c.height).data; const seen = new Set();"
                        "for (let i = 0; i < d.length; i += 4) seen.add(d[i] + ',' + d[i + 1] + ',' + d[i + 2]);"
                        "return seen.size; })()")
    check(colours > 50, f"the map shows {colours} colours")

    with tempfile.TemporaryDirectory() as folder:
        # The map under its own title and name; the series stay unsaved.
        as_map = {"name": "karte", "title": "Karte speichern"}
        saved = download(page, Path(folder) / "csv", "csv", **as_map).decode("utf-8")
        check(state(page)["unsaved"], "saving the map counted as saving the series")
        check_map_csv(saved, expected)
        german = download(page, Path(folder) / "csv-de", "csv-de", **as_map).decode("utf-8")
        check(len(german.splitlines()) == len(expected.splitlines()) and ";" in german.splitlines()[1],
              f"the German CSV begins {german[:120]!r}")
        picture = png.Image(download(page, Path(folder) / "png", "png", ".png", **as_map))
        check((picture.width, picture.height) == (1200, 900), f"the PNG is {picture.width} x {picture.height}")
        check(len({picture.pixel(x, y) for x in range(0, 1200, 23) for y in range(0, 900, 19)}) > 50,
              "the PNG shows no map")
        svg = ElementTree.fromstring(download(page, Path(folder) / "svg", "svg", ".svg", **as_map))
        cli_svg = Path(folder) / "karte.svg"
        command_line_map(context, shown["incidence"], shown["surfaceOnly"], "--plot", str(cli_svg))
        cli = ElementTree.fromstring(cli_svg.read_bytes())
        title = "{http://www.w3.org/2000/svg}title"
        check([t.text for t in svg.iter(title)][:1] == [t.text for t in cli.iter(title)][:1],
              f"the SVG's title {[t.text for t in svg.iter(title)][:1]}, the command line's "
              f"{[t.text for t in cli.iter(title)][:1]}")

    # Back to the diagram, and the map again: computed afresh.
    page.click_control("Karte")
    chromium.wait_for(lambda: not map_state(page)["shown"], 10, "Karte to hide the map")
    check(not hidden(page, "Diagramm") and hidden(page, "KartenBild"), "the diagram does not come back")


def test_map_leaves_the_scroll_bars_answering_and_a_click_sets_both(context):
    page = context.page
    open_with_f2(page, "?trace&zoom=100")
    show_map(page)
    chromium.wait_for(lambda: map_state(page)["drawings"], 10, "the first drawing of the map")
    # The space lattice: a new map, long enough to press keys while it runs.
    page.focus("RadioButton4")
    page.key("ArrowDown")
    chromium.wait_for(lambda: page.checked("RadioButton5"), 10, "the space lattice")
    chromium.wait_for(lambda: not map_state(page)["surfaceOnly"], 10, "the map of the space lattice")
    # Its first points: on workers they come later than the keys' readouts.
    chromium.wait_for(lambda: map_state(page)["done"] > 0, 30, "the first points of the space lattice's map")
    page.focus("ScrollBar1")
    readouts = [page.value("Edit1")]
    for _ in range(3):
        page.key("ArrowRight")
        chromium.wait_for(lambda: page.value("Edit1") != readouts[-1], 10, "the readout to follow a key")
        readouts.append(page.value("Edit1"))
    during = map_state(page)
    check(during["computing"] and 0 < during["done"] < during["total"],
          f"the keys were not answered while the map was computed ({during['done']} of {during['total']} done)")
    progress = page.eval("document.getElementById('Fortschritt').value")
    check(0 < progress < during["total"], f"the progress bar shows {progress} of {during['total']}")
    setting = lambda: [page.position("ScrollBar2"), page.position("ScrollBar1")]  # noqa: E731
    chromium.wait_for(lambda: map_state(page)["current"] == setting(), 10,
                      f"the map's mark at {setting()} (it is at {map_state(page)['current']})")

    # The trace of the user's own two changes, one after the other, for
    # comparison: Right on the voltage bar, Right on the detector bar.
    by_keys = []
    for bar in ("ScrollBar2", "ScrollBar1"):
        page.focus(bar)
        page.clear_trace()
        page.key("ArrowRight")
        chromium.wait_for(lambda: map_state(page)["current"] == setting(), 10, "the mark to follow the keys")
        by_keys += page.trace()
    check(by_keys, "the keys on the bars left no trace of their handlers")

    # A click in the map sets the voltage, then the detector angle.
    page.eval("document.getElementById('KartenBild').scrollIntoView({block: 'center'})")
    for voltage, detector in ((150, 300), (471, -455)):
        # The refresh after the last reading may still change the lines
        # around the map, and with them where it lies on the page.
        chromium.wait_for(lambda: not state(page)["refreshPending"], 10, "the panel's refresh")
        canvas = page.rect("KartenBild")
        x, y = page.eval(f"Beugung.curvePanelMapPoint({voltage}, {detector})")
        viewport = page.eval("[window.innerWidth, window.innerHeight]")
        check(0 <= canvas["left"] + x < viewport[0] and 0 <= canvas["top"] + y < viewport[1],
              f"the map's point of {voltage} V, {detector / 10} degrees lies outside the view")
        page.clear_trace()
        page.click(canvas["left"] + x, canvas["top"] + y)
        chromium.wait_for(lambda: abs(page.position("ScrollBar2") - voltage) <= 1
                          and abs(page.position("ScrollBar1") - detector) <= 10, 10,
                          f"the click at {voltage} V, {detector / 10} degrees to move both bars "
                          f"(they are at {setting()})")
        got = setting()
        # The setting under the pointer: its own place lies within a pixel
        # of where the click was aimed (the event's position is whole pixels).
        gx, gy = page.eval(f"Beugung.curvePanelMapPoint({got[0]}, {got[1]})")
        check(abs(gx - x) <= 1 and abs(gy - y) <= 1,
              f"the click at ({x:.1f}, {y:.1f}) set {got}, drawn at ({gx:.1f}, {gy:.1f})")
        chromium.wait_for(lambda: map_state(page)["current"] == got, 10, "the mark to follow the click")
        check(float(page.value("Edit3").replace(",", ".")) == got[0]
              and float(page.value("Edit1").replace(",", ".")) == got[1] / 10,
              f"the readouts {page.value('Edit3')!r} V and {page.value('Edit1')!r} degrees for the setting {got}")
        check(page.trace() == by_keys, f"the click ran {page.trace()}, the two keys {by_keys}")

    # Abbrechen stops the map; what it computed stays.
    check(map_state(page)["computing"], "the map of the space lattice ended before Abbrechen")
    page.click_control("Abbrechen")
    chromium.wait_for(lambda: not map_state(page)["computing"], 10, "Abbrechen to stop the map")
    desktop = reference(context, state(page)["readings"][:1])
    check(text(page, "MesskurveStatus") == desktop["map_cancelled"], f"status {text(page, 'MesskurveStatus')!r}")
    # It holds: the next readings start no map until it is asked for again.
    done = map_state(page)["done"]
    step_voltage(page, 2)
    chromium.wait_for(lambda: (map_state(page)["current"] or [None])[0] == page.position("ScrollBar2"),
                      10, "the mark to follow the voltage")
    check(not map_state(page)["computing"] and map_state(page)["done"] == done,
          f"a reading after Abbrechen started the map again: {map_state(page)}")


TESTS = [test_f2_and_the_button_open_the_panel_beside_an_unchanged_window,
         test_ten_voltage_steps_read_as_on_the_desktop, test_what_is_drawn_is_what_was_measured,
         test_the_panel_prints_on_one_a4_page, test_saved_files_equal_the_desktops,
         test_computing_leaves_the_scroll_bars_answering, test_leaving_the_page_asks_while_series_are_unsaved,
         test_a_tab_left_with_twenty_points_offers_them_back,
         test_ende_asks_while_series_are_unsaved_and_they_stay_reachable,
         test_map_fills_coarse_to_fine_and_saves_what_the_command_line_writes,
         test_without_workers_the_page_computes_alike, test_workers_failing_midway_leave_the_same_points,
         test_map_leaves_the_scroll_bars_answering_and_a_click_sets_both]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--reference", type=Path, required=True, help="curve_reference, built natively")
    parser.add_argument("--beugung", type=Path, required=True, help="the command line, built natively")
    parser.add_argument("--only", help="run the tests whose names contain this")
    context = parser.parse_args(namespace=Context())

    status = chromium.missing_status("curve_panel_test", context.site)
    if status is not None:
        return status
    tests = [test for test in TESTS if not context.only or context.only in test.__name__]
    return chromium.run_tests(tests, context, (Failure, window_test.Failure), clean_page=True,
                              prepare=lambda c: setattr(c, "page", window_test.Page(c.browser, c.server.origin)))


if __name__ == "__main__":
    sys.exit(main())
