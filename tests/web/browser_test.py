#!/usr/bin/python3
"""The browser edition in headless Chromium, against the desktop.

  browser_test.py --site build-web/site --reference build/tests/web/web_reference --beugung build/beugung

The site is served on a free loopback port. The browser's readouts must equal
the desktop's over a table of settings (both lattices, all incidences, the
whole detector and voltage ranges), and window.Beugung.compute must give what
`beugung --json` prints, or refuse what it refuses with the same message. The
site's pictures must be SVG of the desktop's sizes that the page renders, and
its font must load from the site.

Exit status 77 (skipped) when the site is not built or Chromium is missing,
unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from decimal import Decimal, getcontext
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402

PROGRAM_FILES = {"index.html", "beugung.js", "beugung.wasm"}
# Loaded only when "Karte" is computed.
WORKER_FILES = {"beugung-worker.js"}
FONT_FILES = {"fonts/LiberationSans-Regular.ttf", "fonts/LiberationSans-Bold.ttf"}
# The pictures and their sizes in CSS pixels: the desktop's logical ones.
# info-touch.svg: the info page where the pointer is a finger.
PICTURES = {"crystal.svg": (125, 101), "info.svg": (1002, 650), "info-touch.svg": (1002, 650)}
# The site as an app that starts offline: its manifest, the icon at the sizes
# browsers ask for, and the service worker.
APP_FILES = {"manifest.webmanifest", "sw.js", "icons/favicon.png", "icons/icon.svg"} | {
    f"icons/icon-{size}.png" for size in (32, 180, 192, 512)}
SITE_FILES = PROGRAM_FILES | WORKER_FILES | FONT_FILES | set(PICTURES) | APP_FILES | {"fonts/LICENSE-OFL.txt"}
SVG_NAMESPACE = "{http://www.w3.org/2000/svg}"
SITE_LIMIT = 4 * 1024 * 1024  # bytes

# Raw values: the browser computes the extended reals as doubles. Its path
# lengths of some 7e5 pm are good to 1e-10 pm, its phases of up to 1e5 rad to
# some 1e-11 rad, and near a maximum those errors add up coherently: the sums
# deviate from the desktop's 80-bit ones by up to about 1e-6 (space lattice,
# sums up to 3e5). The bound leaves a factor of ten; the readouts have to agree
# exactly in any case.
RAW_KEYS = ("intensity_raw", "mean_intensity_raw", "total_sum")
# The time-averaged intensity sums its phasors in doubles there too; a
# relative 1e-9 is some twelve orders below its readout's resolution.
MEAN_TOLERANCE = 1e-9
SUM_TOLERANCE = 1e-5


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------------------
# Settings: (voltage, incidence in degrees, detector in tenths, lattice[, inner
# potential in tenths of a volt]).

def readout_table():
    """Settings across both lattices, every incidence, every detector position
    and every voltage."""
    table = []
    # Every voltage in the start state: every wavelength text.
    table += [(v, 0, 507, "surface") for v in range(8, 641)]
    # Every incidence, both lattices, detector at the mirror position and at
    # another angle, voltages spread over the range.
    for i in range(0, 91):
        table.append((8 + (37 * i) % 633, i, 10 * i, "space"))
        table.append((8 + (91 * i + 250) % 633, i, -10 * i + 3 * (i % 7), "surface"))
    # The detector scale in both lattices.
    for n, d in enumerate(range(-900, 901, 73)):
        table.append((20 + (53 * n) % 600, 20, d, "space"))
        table.append((20 + (71 * n) % 600, 45, d, "surface"))
    table += [(v, 40, 400, "space") for v in (54, 62, 139, 300, 640)]
    # Every detector position: every detector text and first-order voltage.
    table += [(54, 0, d, "surface") for d in range(-900, 901)]
    # The inner potential, from its smallest step to its largest, in the
    # space lattice over the settings (and the surface, which it leaves alone).
    for n, p in enumerate((1, 54, 129, 203, 300)):
        for i in range(0, 91, 10):
            table.append((8 + (41 * i + 97 * n) % 633, i, (-900 + 173 * i + 61 * n) % 1801 - 900, "space", p))
        table.append((54, 0, 507, "surface", p))
    return list(dict.fromkeys(table))


# The readouts the description and the window's behaviour name.
EXAMPLES = [
    ((54, 0, 507, "surface"), "9.392"),
    ((54, 0, 507, "space"), "2.401"),
    ((54, 0, 0, "surface"), "9.442"),
    ((54, 0, 0, "space"), "3.387"),
    ((8, 0, 507, "surface"), "0.014"),
    ((8, 0, 507, "space"), "0.016"),
    ((640, 0, 507, "surface"), "0.000"),
    ((640, 0, 507, "space"), "0.000"),
    ((62, 40, 400, "space"), "1734.646"),
    ((54, 40, 400, "space"), "0.380"),
    ((139, 40, 400, "space"), "485.857"),
    ((51, 0, 507, "surface"), "0.011"),
    ((52, 0, 507, "surface"), "2.338"),
    ((54, 1, 507, "space"), "0.061"),
    ((54, 0, 507, "space", 129), "2442.011"),
]


def settings_object(setting):
    voltage, incidence, tenths, lattice = setting[:4]
    detector = tenths // 10 if tenths % 10 == 0 else tenths / 10
    settings = {"voltage": voltage, "incidence": incidence, "detector": detector, "lattice": lattice}
    if len(setting) > 4:
        settings["potential"] = setting[4] // 10 if setting[4] % 10 == 0 else setting[4] / 10
    return settings


def desktop_readings(reference, table):
    lines = "".join(" ".join(str(field) for field in setting) + "\n" for setting in table)
    run = subprocess.run([reference], input=lines, capture_output=True, text=True, timeout=900)
    check(run.returncode == 0, f"web_reference failed: {run.stderr}")
    decoder = json.JSONDecoder()
    readings, at, text = [], 0, run.stdout
    while at < len(text):
        reading, end = decoder.raw_decode(text, at)
        readings.append(reading)
        at = end
        while at < len(text) and text[at].isspace():
            at += 1
    check(len(readings) == len(table), f"{len(readings)} readings for {len(table)} settings")
    return readings


def browser_readings(browser, settings):
    """compute() for every settings object, in one evaluation in the page."""
    script = (f"(async () => {{ const out = []; for (const s of {json.dumps(settings)}) "
              "out.push(await Beugung.compute(s)); return out; })()")
    return browser.evaluate(script, timeout=900)


def differences(browser_reading, desktop_reading):
    """Texts that differ, and the deviation of the summed amplitude."""
    wrong = []
    check(set(browser_reading) == set(desktop_reading),
          f"keys {sorted(browser_reading)} against {sorted(desktop_reading)}")
    for key, value in desktop_reading.items():
        if key not in RAW_KEYS and browser_reading[key] != value:
            wrong.append(f"{key}: {browser_reading[key]!r}, desktop {value!r}")
    total = desktop_reading["total_sum"]
    deviation = abs(browser_reading["total_sum"] - total)
    # The intensity is the square of the sum, rounded to a double.
    intensity_bound = (2 * abs(total) + deviation) * deviation + 1e-15 * desktop_reading["intensity_raw"]
    if deviation > SUM_TOLERANCE:
        wrong.append(f"total_sum {browser_reading['total_sum']!r}, desktop {total!r}")
    elif abs(browser_reading["intensity_raw"] - desktop_reading["intensity_raw"]) > intensity_bound:
        wrong.append(f"intensity_raw {browser_reading['intensity_raw']!r}, desktop {desktop_reading['intensity_raw']!r}"
                     f" beyond the square of the sum")
    mean, browser_mean = desktop_reading["mean_intensity_raw"], browser_reading["mean_intensity_raw"]
    if abs(browser_mean - mean) > MEAN_TOLERANCE * abs(mean) + 1e-6:
        wrong.append(f"mean_intensity_raw {browser_mean!r}, desktop {mean!r}")
    return wrong, deviation


def rounding_margin(value, step):
    """How far `value` lies from the nearest rounding boundary of a readout
    with resolution `step`, in units of that step (0.5 at the most)."""
    scaled = Decimal(value) / Decimal(step)
    return abs(scaled - scaled.to_integral_value(rounding="ROUND_FLOOR") - Decimal("0.5"))


def wavelength_pm(voltage):
    getcontext().prec = 50
    return (Decimal("6.626069e-34") / (Decimal(voltage) * Decimal("2.9189666430464e-49")).sqrt()) / Decimal("1e-12")


# ---------------------------------------------------------------------------

def test_site_contents(context):
    site = context.site
    files = {p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file()}
    check(files == SITE_FILES, f"the site holds {sorted(files)}, not {sorted(SITE_FILES)}")
    size = sum((site / name).stat().st_size for name in files)
    check(size <= SITE_LIMIT, f"the site is {size} bytes, over {SITE_LIMIT}")
    return f"{size / 1024:.0f} KiB"


def test_page_loads_from_its_own_folder(context):
    browser, origin = context.browser, context.server.origin
    # Focused, as a browser's front tab is: the window activates then.
    browser.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
    browser.open(f"{origin}/index.html", "typeof Beugung === 'object'")
    browser.evaluate("Beugung.ready")
    chromium.wait_for(lambda: browser.evaluate("document.getElementById('Edit2').value") == "9.392",
                      60, "the window's intensity readout")
    # A reading of the space lattice through the window's own controls: one
    # degree of incidence from the keyboard.
    browser.evaluate("document.getElementById('ScrollBar3').focus()")
    for kind in ("rawKeyDown", "keyUp"):
        browser.send("Input.dispatchKeyEvent", {"type": kind, "key": "ArrowLeft", "code": "ArrowLeft",
                                                "windowsVirtualKeyCode": 37, "nativeVirtualKeyCode": 37})
    chromium.wait_for(lambda: browser.evaluate("document.getElementById('RadioButton5').getAttribute('aria-checked')")
                      == "true", 60, "the window to switch to the space lattice")
    check(browser.evaluate("document.getElementById('Edit2').value") == "0.061", "the space lattice's readout")
    outside = [url for url in browser.requests if not url.startswith(origin + "/")]
    check(not outside, f"requests outside the site: {outside}")
    fetched = {url[len(origin) + 1:] for url in browser.requests}
    # The fonts come as the text needs them, so they may still be on the way.
    check(PROGRAM_FILES <= fetched <= SITE_FILES, f"the page fetched {sorted(fetched)}")
    check(not browser.problems, "problems in the page: " + "; ".join(browser.problems))


def test_readouts_equal_the_desktop(context):
    table = readout_table()
    table += [setting for setting, _ in EXAMPLES if setting not in table]
    check(len(table) >= 200 and len({s[3] for s in table}) == 2, "the table is too small")
    desktop = desktop_readings(context.reference, table)
    browser = browser_readings(context.browser, [settings_object(s) for s in table])

    wrong, largest_deviation, largest_readout_deviation, near_ties = [], 0.0, 0.0, []
    for setting, b, d in zip(table, browser, desktop):
        texts, deviation = differences(b, d)
        largest_deviation = max(largest_deviation, deviation)
        # How far the desktop's readout lies from its nearest rounding
        # boundary, and how far the browser's value lies from the desktop's,
        # both in units of the readout's last place (Intensity / 1e7, three
        # decimals): a readout can only flip where the second reaches the first.
        margin = rounding_margin(d["intensity_raw"] / 1e7, "0.001")
        readout_deviation = abs(b["intensity_raw"] - d["intensity_raw"]) / 1e4
        largest_readout_deviation = max(largest_readout_deviation, readout_deviation)
        if margin < 10 * Decimal(readout_deviation):
            near_ties.append(f"{setting}: {margin:.1e} from a boundary, deviation {readout_deviation:.1e}")
        wrong += [f"{setting}: {t} (rounding margin {margin:.1e} of the last place)" for t in texts]
    for setting, expected in EXAMPLES:
        reading = browser[table.index(setting)]
        if reading["intensity"] != expected:
            wrong.append(f"{setting}: intensity {reading['intensity']!r}, expected {expected!r}")
    check(not wrong, f"{len(wrong)} differences:\n  " + "\n  ".join(wrong[:30]))

    intensity_margin = min((rounding_margin(d["intensity_raw"] / 1e7, "0.001"), s)
                           for s, d in zip(table, desktop))
    wavelength_margin = min((rounding_margin(wavelength_pm(v), "0.01"), v) for v in range(8, 641))
    return (f"{len(table)} settings ({sum(s[3] == 'space' for s in table)} space lattice); total_sum within "
            f"{largest_deviation:.1e}, readouts within {largest_readout_deviation:.1e} of their last place of the "
            f"desktop's values; closest to a rounding boundary: intensity {intensity_margin[0]:.2e} of its last "
            f"place at {intensity_margin[1]}, wavelength {wavelength_margin[0]:.2e} of its last place at "
            f"{wavelength_margin[1]} V; readouts within ten times their deviation of a boundary: "
            f"{'; '.join(near_ties) if near_ties else 'none'}")


# compute() against `beugung --json`: settings, and the command line's
# arguments for them. Most cases name the lattice that compute's default
# chooses, so that they do not depend on beugung's own default; those without
# one check that both defaults follow the incidence.
COMMAND_LINE_CASES = [
    ({}, []),
    ({"incidence": 40, "voltage": 62}, ["--incidence", "40", "--voltage", "62"]),
    ({"incidence": 0, "lattice": "auto"}, ["--incidence", "0", "--lattice", "auto"]),
    ({}, ["--lattice", "surface"]),
    ({"lattice": "space"}, ["--lattice", "space"]),
    ({"voltage": 64, "detector": 45.3, "lattice": "surface"}, ["--voltage", "64", "--detector", "45.3",
                                                               "--lattice", "surface"]),
    ({"incidence": 40, "detector": "40", "voltage": "62"}, ["--incidence", "40", "--detector", "40",
                                                            "--voltage", "62", "--lattice", "space"]),
    ({"incidence": 90, "detector": -90, "voltage": 640, "lattice": "auto"},
     ["--incidence", "90", "--detector", "-90", "--voltage", "640", "--lattice", "space"]),
    ({"detector": 0, "lattice": "surface"}, ["--detector", "0", "--lattice", "surface"]),
    ({"detector": "+45.30", "voltage": "8"}, ["--detector", "+45.30", "--voltage", "8", "--lattice", "surface"]),
    ({"detector": 0.1, "incidence": 0}, ["--detector", "0.1", "--incidence", "0", "--lattice", "surface"]),
    # Refused, with the command line's message.
    ({"voltage": 7}, ["--voltage", "7"]),
    ({"voltage": 54.5}, ["--voltage", "54.5"]),
    ({"voltage": "abc"}, ["--voltage", "abc"]),
    ({"incidence": 91}, ["--incidence", "91"]),
    ({"incidence": -1}, ["--incidence", "-1"]),
    ({"detector": 50.75}, ["--detector", "50.75"]),
    ({"detector": 90.1}, ["--detector", "90.1"]),
    ({"detector": "50,7"}, ["--detector", "50,7"]),
    ({"voltage": "44,54"}, ["--voltage", "44,54"]),
    ({"incidence": "0/10"}, ["--incidence", "0/10"]),
    ({"detector": "40/50.7"}, ["--detector", "40/50.7"]),
    ({"detector": "40,5/50"}, ["--detector", "40,5/50"]),
    ({"voltage": "44,,54"}, ["--voltage", "44,,54"]),
    ({"lattice": "kubisch"}, ["--lattice", "kubisch"]),
    ({"lattice": "kubisch", "voltage": 7}, ["--lattice", "kubisch", "--voltage", "7"]),
    ({"voltage": 700, "detector": 100}, ["--voltage", "700", "--detector", "100"]),
    # The inner potential, and the grating voltage of an oblique incidence.
    ({"potential": 12.9, "lattice": "space"}, ["--inner-potential", "12.9", "--lattice", "space"]),
    ({"potential": "0.1", "incidence": 20, "detector": 50.7},
     ["--inner-potential", "0.1", "--incidence", "20", "--detector", "50.7", "--lattice", "space"]),
    ({"incidence": 40, "detector": 40}, ["--incidence", "40", "--detector", "40", "--lattice", "space"]),
    ({"potential": 30.1}, ["--inner-potential", "30.1"]),
    ({"potential": "12,9"}, ["--inner-potential", "12,9"]),
]


def test_compute_gives_what_the_command_line_prints(context):
    settings = [case[0] for case in COMMAND_LINE_CASES]
    script = (f"Promise.all({json.dumps(settings)}.map((s) => Beugung.compute(s).then("
              "(reading) => ({reading}), (error) => ({error: error instanceof Error ? error.message : 'not an "
              "Error: ' + String(error)}))))")
    answers = context.browser.evaluate(script, timeout=600)
    wrong = []
    for (setting, arguments), answer in zip(COMMAND_LINE_CASES, answers):
        run = subprocess.run([context.beugung, "--json", *arguments], capture_output=True, text=True,
                             timeout=300, env={**os.environ, "LC_ALL": "C.UTF-8"})
        if run.returncode == 0:
            if "reading" not in answer:
                wrong.append(f"{setting}: refused ({answer['error']}), beugung printed a reading")
                continue
            texts, _ = differences(answer["reading"], json.loads(run.stdout))
            wrong += [f"{setting}: {t}" for t in texts]
        else:
            message = run.stderr.strip()
            check(run.returncode == 2 and message.startswith("beugung: "), f"beugung {arguments}: {run.stderr}")
            if answer.get("error") != message[len("beugung: "):]:
                wrong.append(f"{setting}: {answer!r}, beugung said {message!r}")
    check(not wrong, "\n  " + "\n  ".join(wrong))
    return f"{len(COMMAND_LINE_CASES)} cases"


def test_compute_refuses_what_has_no_option(context):
    cases = {
        "Beugung.compute(54)": "compute erwartet ein Objekt",
        "Beugung.compute('voltage=54')": "compute erwartet ein Objekt",
        "Beugung.compute({voltage: 54, scan: 'detector'})": "unbekannte Option \u201escan\u201c",
        "Beugung.compute({Voltage: 54})": "unbekannte Option \u201eVoltage\u201c",
    }
    wrong = []
    for expression, start in cases.items():
        message = context.browser.evaluate(
            f"{expression}.then(() => 'resolved', (e) => e instanceof Error ? e.message : 'not an Error')")
        if not message.startswith(start):
            wrong.append(f"{expression}: {message!r}")
    # No settings at all: the window's start state.
    for expression in ("Beugung.compute()", "Beugung.compute(null)", "Beugung.compute({voltage: undefined})"):
        reading = context.browser.evaluate(expression)
        if (reading["intensity"], reading["lattice"]) != ("9.392", "surface"):
            wrong.append(f"{expression}: {reading['intensity']} {reading['lattice']}")
    check(not wrong, "\n  " + "\n  ".join(wrong))


def test_pictures_are_svg_of_the_desktops_sizes(context):
    for name, (width, height) in PICTURES.items():
        try:
            root = ElementTree.parse(context.site / name).getroot()
        except ElementTree.ParseError as error:
            raise Failure(f"{name} is no XML: {error}")
        check(root.tag == SVG_NAMESPACE + "svg", f"{name}: the root is {root.tag}")
        size = (root.get("width"), root.get("height"), root.get("viewBox"))
        check(size == (str(width), str(height), f"0 0 {width} {height}"), f"{name}: width, height, viewBox {size}")
        families = {e.get("font-family") for e in root.iter() if e.get("font-family")}
        check(families <= {"Liberation Sans"}, f"{name}: fonts {sorted(families)}")
        if name.startswith("info"):
            check(families == {"Liberation Sans"}, f"{name} has no text in Liberation Sans")


def test_pictures_render_in_the_page(context):
    """Each picture as an <img> of the page: decoded at its size, and drawn,
    checked by a pixel of its own colour in a canvas."""
    browser = context.browser
    script = ("(async () => { const out = {}; for (const name of %s) { "
              "const image = new Image(); image.src = name; document.body.appendChild(image); "
              "await image.decode(); "
              "const canvas = document.createElement('canvas'); "
              "canvas.width = image.naturalWidth; canvas.height = image.naturalHeight; "
              "const context = canvas.getContext('2d', {willReadFrequently: true}); context.drawImage(image, 0, 0); "
              "const data = context.getImageData(0, 0, canvas.width, canvas.height).data; "
              "const at = (x, y) => Array.from(data.subarray(4 * (y * canvas.width + x), 4 * (y * canvas.width + x + 1))); "
              "let dark = 0; for (let i = 0; i < 4 * canvas.width * 60; i += 4) "
              "if (data[i] + data[i + 1] + data[i + 2] < 200) ++dark; "
              "out[name] = {width: image.naturalWidth, height: image.naturalHeight, corner: at(2, 2), dark}; } "
              "return out; })()") % json.dumps(sorted(PICTURES))
    shown = browser.evaluate(script)
    for name, (width, height) in PICTURES.items():
        check((shown[name]["width"], shown[name]["height"]) == (width, height),
              f"{name} shows at {shown[name]['width']} x {shown[name]['height']}, not {width} x {height}")
    # The crystal stands on the panel's colour; the info page's heading is
    # dark type on white.
    check(shown["crystal.svg"]["corner"] == [36, 72, 74, 255], f"crystal.svg's corner is {shown['crystal.svg']['corner']}")
    for name in ("info.svg", "info-touch.svg"):
        check(shown[name]["corner"] == [255, 255, 255, 255], f"{name}'s corner is {shown[name]['corner']}")
        check(shown[name]["dark"] > 500, f"{name}: {shown[name]['dark']} dark pixels in the heading's band")
    check(not browser.problems, "problems in the page: " + "; ".join(browser.problems))
    return f"info.svg: {shown['info.svg']['dark']} dark pixels in the heading's band"


def test_font_loads_from_the_site(context):
    browser, origin = context.browser, context.server.origin
    faces = browser.evaluate(
        "Promise.all(['12px \"Liberation Sans\"', 'bold 12px \"Liberation Sans\"'].map("
        "(font) => document.fonts.load(font).then((faces) => faces.map("
        "(face) => ({family: face.family, weight: face.weight, status: face.status})))))")
    check(all(len(found) == 1 and found[0]["status"] == "loaded" and found[0]["family"].strip('"') == "Liberation Sans"
              for found in faces), f"faces loaded: {faces}")
    check([found[0]["weight"] for found in faces] == ["normal", "bold"], f"faces loaded: {faces}")
    fetched = {url[len(origin) + 1:] for url in browser.requests if url.startswith(origin + "/")}
    check(FONT_FILES <= fetched, f"the page fetched {sorted(fetched)}")
    outside = [url for url in browser.requests if not url.startswith(origin + "/")]
    check(not outside, f"requests outside the site: {outside}")


TESTS = [test_site_contents, test_page_loads_from_its_own_folder, test_pictures_are_svg_of_the_desktops_sizes,
         test_pictures_render_in_the_page, test_font_loads_from_the_site, test_readouts_equal_the_desktop,
         test_compute_gives_what_the_command_line_prints, test_compute_refuses_what_has_no_option]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--beugung", required=True)
    context = parser.parse_args(namespace=Context())

    status = chromium.missing_status("browser_test", context.site)
    if status is not None:
        return status
    return chromium.run_tests(TESTS, context, (Failure,))


if __name__ == "__main__":
    sys.exit(main())
