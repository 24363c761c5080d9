#!/usr/bin/python3
"""The browser edition's "Aufgaben" panel in headless Chromium.

  worksheet_panel_test.py --site build-web/site --docs docs --builtin worksheet/BuiltInWorksheet.cpp

The page is served on a free loopback port and driven with real keys and
clicks through the DevTools protocol, as a pupil works: the scroll bars step
the settings, the answers are typed. The answers come from what the page
shows (the maximum of the series in the curve panel's table) and from the
physics worked out here (de Broglie, d·sin β), never from the checker; the
built-in sheet's texts, hints and right choices are read from its source.

Exit status 77 (skipped) when the site is not built or Chromium is missing,
unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import base64
import json
import math
import os
import re
import shutil
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402
import page_test  # noqa: E402
import window_test  # noqa: E402

# CODATA 2018: J·s, kg, C.
PLANCK = 6.62607015e-34
ELECTRON_MASS = 9.1093837015e-31
CHARGE = 1.602176634e-19
# The nickel surface's row spacing the built-in sheet names, pm.
ROW_SPACING = 215.8


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def strip_comments(text):
    """JSON with comments as plain JSON: // and /* */ outside strings dropped."""
    out, i, in_string = [], 0, False
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            i = text.find("\n", i)
            continue
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
            continue
        else:
            out.append(c)
        i += 1
    return json.loads("".join(out))


def builtin_sheet(source):
    text = source.read_text(encoding="utf-8")
    return json.loads(text[text.index('R"json(') + 7:text.index(')json"')])


def german(number, decimals):
    return f"{number:.{decimals}f}".replace(".", ",")


def number(text):
    return float(text.replace(",", "."))


# --- The page ----------------------------------------------------------------

def panel(page):
    return page.eval("Beugung.worksheetPanel()")


def text(page, name):
    return page.eval(f"(() => {{ const e = document.getElementById({json.dumps(name)}); "
                     "return e.hidden ? '' : e.textContent; })()")


def click(page, name):
    page.eval(f"document.getElementById({json.dumps(name)}).scrollIntoView({{block: 'center'}})")
    # A panel that has just opened or grown moves the others below it.
    chromium.wait_for(lambda: page.eval(f"(() => {{ const r = document.getElementById({json.dumps(name)})"
                                        ".getBoundingClientRect(); const e = document.elementFromPoint("
                                        "r.left + r.width / 2, r.top + r.height / 2); "
                                        f"return Boolean(e) && (e.closest('[id]') || e).id === {json.dumps(name)}; }})()"),
                      10, f"{name} to be uncovered")
    page.click_control(name)


def open_panel(page):
    click(page, "AufgabenOeffnen")
    chromium.wait_for(lambda: panel(page)["open"], 10, "the button Aufgaben to open the panel")


def rows(page):
    return page.eval("Beugung.curvePanel().rows")


def step_to(page, bar, target):
    """Moves scroll bar `bar` to `target` (held units) with its keys, one
    reading per key; the detector's Bild auf/ab steps 1°."""
    page.focus(bar)
    while (position := page.position(bar)) != target:
        coarse = bar == "ScrollBar1" and abs(target - position) >= 10
        key = ("PageDown" if coarse else "ArrowRight") if target > position else ("PageUp" if coarse else "ArrowLeft")
        page.key(key)
        chromium.wait_for(lambda: page.position(bar) != position, 10, f"{key} to move {bar}")


def series_maximum(page, low, high):
    """Where the curve panel's table of the current series is highest within
    low..high, as the pupil reads it off."""
    chromium.wait_for(lambda: not page.eval("Beugung.curvePanel().refreshPending"), 10, "the table")
    points = [(number(value), number(intensity)) for value, intensity in rows(page)
              if low <= number(value) <= high]
    check(points, f"no rows between {low} and {high}: {rows(page)}")
    return max(points, key=lambda p: p[1])[0]


def answer(page, typed):
    page.focus("AufgabenAntwort")
    page.eval("document.getElementById('AufgabenAntwort').select()")
    page.type(typed)
    before = panel(page)["saved"]
    click(page, "AufgabenPruefen")
    chromium.wait_for(lambda: panel(page)["saved"] != before, 10, "Prüfen to judge the answer")
    return text(page, "AufgabenUrteil")


def choose(page, task):
    index = task["auswahl"]["richtig"] - 1
    page.eval(f"document.querySelectorAll('#AufgabenAuswahl input')[{index}].scrollIntoView({{block: 'center'}})")
    x, y = page.eval(f"(() => {{ const r = document.querySelectorAll('#AufgabenAuswahl label')[{index}]"
                     ".getBoundingClientRect(); return [r.left + 10, r.top + r.height / 2]; })()")
    page.click(x, y)
    chromium.wait_for(lambda: page.eval(f"document.querySelectorAll('#AufgabenAuswahl input')[{index}].checked"), 10,
                      "the choice to be ticked")
    click(page, "AufgabenPruefen")
    chromium.wait_for(lambda: text(page, "AufgabenUrteil"), 10, "Prüfen to judge the choice")
    return text(page, "AufgabenUrteil")


def solved_shown(page):
    return text(page, "AufgabenUeberschrift").endswith("gelöst")


def next_task(page, number):
    click(page, "AufgabenWeiter")
    chromium.wait_for(lambda: panel(page)["current"] == number, 10, f"Weiter to show task {number + 1}")


def forgive(page, note):
    """Drops the page's console lines holding `note`, which the test caused
    and expected."""
    page.browser.problems[:] = [p for p in page.browser.problems if note not in p]


def fresh(page, query="?zoom=100", hash_=""):
    """The page with no progress kept from an earlier test."""
    page.load(query + hash_)
    page.eval("localStorage.clear()")
    page.load(query + hash_)


# --- The tests --------------------------------------------------------------------

def test_the_built_in_worksheet_worked_through_from_first_to_last(context):
    page = context.page
    sheet = builtin_sheet(context.builtin)
    tasks = sheet["aufgaben"]
    fresh(page, hash_="#spannung=30&einfall=0&detektor=50.7&kristall=oberflaeche")
    open_panel(page)
    check(text(page, "AufgabenBlatt") == sheet["titel"], f"sheet {text(page, 'AufgabenBlatt')!r}")
    check(text(page, "AufgabenFortschritt") == f"0 von {len(tasks)} Aufgaben gelöst", "progress at the start")
    verdicts = []

    def expect_right(verdict, index):
        check(verdict.startswith("Richtig"), f"task {index + 1} ({tasks[index]['id']}): {verdict!r}")
        check(solved_shown(page), f"task {index + 1} is not shown solved")
        verdicts.append(verdict)

    def series_done(index):
        chromium.wait_for(lambda: solved_shown(page), 10, f"task {index + 1} ({tasks[index]['id']}) to be seen done")
        check(text(page, "AufgabenStand"), "the action task shows nothing of what was done")
        verdicts.append(text(page, "AufgabenUrteil"))

    # 1: the voltage series 30 V to 80 V in 1-V steps.
    check(not text(page, "AufgabenAntwort") and page.eval("document.getElementById('AufgabenAntwort').closest('.curve-row').hidden"),
          "an action task shows an answer field")
    step_to(page, "ScrollBar2", 80)
    series_done(0)
    next_task(page, 1)
    # 2: its maximum, as the table shows it.
    check(text(page, "AufgabenEinheit") == "V", f"unit {text(page, 'AufgabenEinheit')!r}")
    peak = series_maximum(page, 30, 80)
    expect_right(answer(page, german(peak, 0)), 1)
    next_task(page, 2)
    # 3: de Broglie at 54 V, first wrong (answered by the hint), then right.
    wrong = answer(page, "300")
    check(wrong.startswith("Noch nicht"), f"a wrong wavelength: {wrong!r}")
    check(text(page, "AufgabenHinweis") == "Hinweis: " + tasks[2]["hinweis"], f"hint {text(page, 'AufgabenHinweis')!r}")
    check(not solved_shown(page), "a wrong answer solved the task")
    wavelength = PLANCK / math.sqrt(2 * ELECTRON_MASS * CHARGE * 54) * 1e12
    expect_right(answer(page, german(wavelength, 1)), 2)
    check(not text(page, "AufgabenHinweis"), "the hint stays after the right answer")
    next_task(page, 3)
    # 4: d·sin β.
    expect_right(answer(page, german(ROW_SPACING * math.sin(math.radians(50.7)), 1) + " pm"), 3)
    next_task(page, 4)
    expect_right(choose(page, tasks[4]), 4)
    next_task(page, 5)
    # 6–8: the detector angle from 10° to 50° at three voltages.
    maxima = []
    for index, voltage in ((5, 100), (6, 150), (7, 200)):
        step_to(page, "ScrollBar2", voltage)
        step_to(page, "ScrollBar1", 100)
        step_to(page, "ScrollBar1", 500)
        beta = series_maximum(page, 10, 50)
        maxima.append((voltage, beta))
        expect_right(answer(page, german(beta, 1)), index)
        next_task(page, index + 1)
    # 9: sin β·√U of the pupil's own three maxima.
    mean = sum(math.sin(math.radians(beta)) * math.sqrt(u) for u, beta in maxima) / len(maxima)
    expect_right(answer(page, german(mean, 2)), 8)
    next_task(page, 9)
    # 10: the space lattice, 30 V to 80 V at 50.7°.
    step_to(page, "ScrollBar1", 507)
    page.focus("RadioButton4")
    page.key("ArrowDown")
    chromium.wait_for(lambda: page.checked("RadioButton5"), 10, "the space lattice")
    step_to(page, "ScrollBar2", 30)
    step_to(page, "ScrollBar2", 80)
    series_done(9)
    next_task(page, 10)
    expect_right(answer(page, german(series_maximum(page, 30, 80), 0)), 10)
    next_task(page, 11)
    expect_right(choose(page, tasks[11]), 11)
    next_task(page, 12)
    # 13: back to the surface grating, the map in "Messkurve".
    page.focus("RadioButton5")
    page.key("ArrowUp")
    chromium.wait_for(lambda: page.checked("RadioButton4"), 10, "the surface grating")
    click(page, "MesskurveOeffnen")
    chromium.wait_for(lambda: page.eval("Beugung.curvePanel().open"), 10, "Messkurve to open")
    click(page, "Karte")
    series_done(12)
    next_task(page, 13)
    expect_right(choose(page, tasks[13]), 13)

    check(text(page, "AufgabenFortschritt") == f"{len(tasks)} von {len(tasks)} Aufgaben gelöst",
          f"progress at the end: {text(page, 'AufgabenFortschritt')!r}")
    check(page.eval("document.getElementById('AufgabenWeiter').disabled"), "Weiter after the last task")
    saved = json.loads(panel(page)["saved"])
    check(all(saved["aufgaben"][t["id"]].get("geloest") for t in tasks),
          f"not every task stored as solved: {saved}")
    # The address follows every step (history.replaceState), which Chromium
    # notes as throttled after some hundred steps in a few seconds: the
    # page's own, and harmless, as the address still holds the last setting.
    forgive(page, "Throttling navigation")
    return f"{len(verdicts)} tasks; maxima {maxima}"


def test_progress_survives_a_reload_and_restarting_asks_first(context):
    page = context.page
    tasks = builtin_sheet(context.builtin)["aufgaben"]
    fresh(page)
    open_panel(page)
    for index in range(4):
        next_task(page, index + 1)
    verdict = choose(page, tasks[4])
    check(verdict.startswith("Richtig"), verdict)
    stored = page.eval("Object.entries(localStorage).filter(([k]) => k.startsWith('beugung-aufgaben-'))")
    check(len(stored) == 1 and json.loads(stored[0][1])["aktuell"] == 4, f"local storage holds {stored}")

    page.load("?zoom=100")
    open_panel(page)
    check(panel(page)["current"] == 4, f"after the reload task {panel(page)['current'] + 1} is shown")
    check(text(page, "AufgabenUrteil") == verdict, f"after the reload the verdict reads {text(page, 'AufgabenUrteil')!r}")
    check(text(page, "AufgabenFortschritt").startswith("1 von"), text(page, "AufgabenFortschritt"))
    check(page.eval(f"document.querySelectorAll('#AufgabenAuswahl input')[{tasks[4]['auswahl']['richtig'] - 1}].checked"),
          "the chosen answer is not ticked after the reload")

    # "Neu beginnen" asks; Abbrechen keeps everything, the other clears it.
    for confirm, solved in (("NeuBeginnenNein", 1), ("NeuBeginnenJa", 0)):
        click(page, "AufgabenNeu")
        chromium.wait_for(lambda: page.eval("document.getElementById('NeuBeginnenFrage').open"), 10, "the question")
        check(page.focused() == "NeuBeginnenNein", f"the question's focus is on {page.focused()!r}")
        page.click_control(confirm)
        chromium.wait_for(lambda: not page.eval("document.getElementById('NeuBeginnenFrage').open"), 10, "an answer")
        check(panel(page)["solved"] == solved, f"{confirm}: {panel(page)['solved']} solved")
        kept = json.loads(page.eval(f"localStorage.getItem('beugung-aufgaben-' + {json.dumps(json.loads(panel(page)['saved'])['blatt'])})"))
        check(sum(bool(t.get("geloest")) for t in kept["aufgaben"].values()) == solved, f"{confirm}: stored {kept}")


def served_with(context, files):
    """A folder with the site and `files` ({name: text}) beside it."""
    folder = Path(tempfile.mkdtemp(prefix="beugung-aufgaben-"))
    for entry in context.site.iterdir():
        (folder / entry.name).symlink_to(entry.resolve())
    for name, content in files.items():
        (folder / name).write_text(content, encoding="utf-8")
    return folder


def test_a_docs_sheet_loads_from_the_address(context):
    names = sorted(p.name for p in context.docs.glob("aufgaben-*.json"))
    check(len(names) >= 2, f"docs holds {names}")
    folder = served_with(context, {name: (context.docs / name).read_text(encoding="utf-8") for name in names})
    try:
        with chromium.Server(folder) as server:
            page = window_test.Page(context.browser, server.origin)
            for name in names:
                sheet = strip_comments((context.docs / name).read_text(encoding="utf-8"))
                fresh(page, f"?zoom=100&aufgaben={name}")
                chromium.wait_for(lambda: panel(page)["sheet"] == sheet["titel"], 10, f"{name} to load")
                open_panel(page)
                check(text(page, "AufgabenText") == sheet["aufgaben"][0]["text"], f"{name}: {text(page, 'AufgabenText')!r}")
                check(text(page, "AufgabenFortschritt") == f"0 von {len(sheet['aufgaben'])} Aufgaben gelöst",
                      f"{name}: {text(page, 'AufgabenFortschritt')!r}")
                check(not text(page, "AufgabenMeldung"), f"{name}: {text(page, 'AufgabenMeldung')!r}")
    finally:
        shutil.rmtree(folder)


def test_a_bad_sheet_is_refused_with_one_german_line(context):
    good = (context.docs / "aufgaben-spannung.json").read_text(encoding="utf-8").splitlines()
    # A comma too many before a closing brace, and a task without its kind.
    comma_line = next(i for i, line in enumerate(good) if line.strip() == "},")
    comma = good[:comma_line - 1] + [good[comma_line - 1] + ","] + good[comma_line:]
    folder = served_with(context, {"komma.json": "\n".join(comma),
                                   "leer.json": ""})
    cases = (  # file, its place in the line
        ("komma.json", f"komma.json, Zeile {comma_line + 1}: "),
        ("leer.json", "leer.json, Zeile 1: "),
        ("fehlt.json", "Die Datei „fehlt.json“ "),
    )
    try:
        with chromium.Server(folder) as server:
            page = window_test.Page(context.browser, server.origin)
            for name, start in cases:
                fresh(page, f"?zoom=100&aufgaben={name}")
                chromium.wait_for(lambda: panel(page)["status"], 10, f"{name} to be refused")
                open_panel(page)
                line = text(page, "AufgabenMeldung")
                check(line.startswith(start) and "\n" not in line and len(line) > len(start) + 10,
                      f"{name}: {line!r}")
                check(re.search(r"[äöüß]|\b(der|die|das|ist|nicht|fehlt|steht)\b", line), f"{name} not German: {line!r}")
                check(panel(page)["sheet"] == builtin_sheet(context.builtin)["titel"],
                      f"{name} replaced the sheet: {panel(page)['sheet']!r}")

            forgive(page, "404 (File not found) " + server.origin + "/fehlt.json")

            # A picked file alike, with progress on the sheet shown kept.
            fresh(page)
            open_panel(page)
            next_task(page, 1)
            before = panel(page)["saved"]
            picked = folder / "komma.json"
            node = page.browser.send("DOM.getDocument")["root"]["nodeId"]
            node = page.browser.send("DOM.querySelector", {"nodeId": node, "selector": "#AufgabenDatei"})["nodeId"]
            page.browser.send("DOM.setFileInputFiles", {"nodeId": node, "files": [str(picked)]})
            chromium.wait_for(lambda: text(page, "AufgabenMeldung"), 10, "the picked file to be refused")
            check(text(page, "AufgabenMeldung").startswith(cases[0][1]), text(page, "AufgabenMeldung"))
            check(panel(page)["saved"] == before, "the refused file changed the progress")

            # A good file after it clears the line.
            page.browser.send("DOM.setFileInputFiles", {"nodeId": node, "files": [str(context.docs / "aufgaben-spannung.json")]})
            chromium.wait_for(lambda: panel(page)["sheet"] == "Das Maximum bei 54 V", 10, "the good file to load")
            check(not text(page, "AufgabenMeldung"), text(page, "AufgabenMeldung"))
    finally:
        shutil.rmtree(folder)


def test_the_protokoll_prints_alone_on_a4_with_every_task_and_the_series(context):
    page = context.page
    tasks = builtin_sheet(context.builtin)["aufgaben"]
    fresh(page, hash_="#spannung=40&einfall=0&detektor=50.7&kristall=oberflaeche")
    step_to(page, "ScrollBar2", 70)
    open_panel(page)
    for index in range(2):
        next_task(page, index + 1)
    wrong = answer(page, "300")
    next_task(page, 3)
    next_task(page, 4)
    right = choose(page, tasks[4])
    # What the page is when the print dialog takes it.
    page.eval("window.printed = 0; window.print = () => { window.printed += 1; "
              "window.printedClass = document.documentElement.className; "
              "const size = document.getElementById('ProtokollSeite'); "
              "window.printedSize = size ? size.textContent : null; }")
    click(page, "AufgabenProtokoll")
    chromium.wait_for(lambda: page.eval("document.getElementById('ProtokollDialog').open"), 10, "the dialog")
    today = page.eval("new Date().toLocaleDateString('de-DE')")
    check(page.eval("document.getElementById('ProtokollDatum').value") == today, "the dialog does not offer today")
    check(page.focused() == "ProtokollName", f"the focus is on {page.focused()!r}")
    # A name long enough to wrap, typed once.
    name = "Anna-Lena Beispiel-Mustermann-Schulze " * 4
    page.type(name)
    page.eval("document.getElementById('ProtokollKlasse').value = 'Q1 Physik'")
    click(page, "ProtokollDrucken")
    chromium.wait_for(lambda: page.eval("window.printed") == 1, 10, "the print")
    check("report-printing" in page.eval("window.printedClass") and "A4" in page.eval("window.printedSize"),
          "the Protokoll was not printed alone on A4")
    check(not page.eval("document.documentElement.classList.contains('report-printing')"),
          "after printing the page's own print is still the Protokoll")
    printed = page.eval("document.getElementById('Protokoll').innerText")
    for part in (f"Name: {name.strip()}", "Klasse: Q1 Physik", f"Datum: {today}", wrong, right,
                 "Maximum", "Auswertung") + tuple(t["titel"] for t in tasks):
        check(part in printed, f"the Protokoll lacks {part!r}")
    # The series from 40 V to 70 V does not yet do the first task.
    check(printed.count("nicht bearbeitet") == len(tasks) - 2, f"{printed.count('nicht bearbeitet')} tasks unworked")
    check(page.eval("document.querySelector('#Protokoll svg') !== null"), "the Protokoll has no diagram")

    # As the printer gets it: the Protokoll alone, 1 to 3 A4 pages, no line
    # wider than the page.
    page.eval("document.documentElement.classList.add('report-printing'); "
              "const size = document.createElement('style'); size.id = 'AsPrinted'; "
              "size.textContent = window.printedSize; document.head.append(size)")
    page.browser.send("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        shown = page.eval("Array.from(document.body.children).filter(e => getComputedStyle(e).display !== 'none')"
                          ".map(e => e.id)")
        check(shown == ["Protokoll"], f"printed besides the Protokoll: {shown}")
        pdf = base64.b64decode(page.browser.send("Page.printToPDF", {"preferCSSPageSize": True})["data"])
        pages = len(re.findall(rb"/Type\s*/Page(?![s\w])", pdf))
        check(1 <= pages <= 3, f"the Protokoll takes {pages} pages")
        box = re.search(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)", pdf)
        check(box and abs(float(box.group(1)) - 595.3) < 2 and abs(float(box.group(2)) - 841.9) < 2,
              f"the page is not A4 upright: {box.groups() if box else None}")
        wide = page.eval("(() => { const page = document.getElementById('Protokoll').getBoundingClientRect().right; "
                         "return Array.from(document.querySelectorAll('#Protokoll *'))"
                         ".filter(e => e.getBoundingClientRect().right > page + 0.5 || e.scrollWidth > e.clientWidth + 1)"
                         ".map(e => e.tagName + ':' + e.textContent.slice(0, 30)); })()")
        check(not wide, f"wider than the page: {wide}")
        # The page as printed is white (the page's grey stays on screen).
        background = page.eval("getComputedStyle(document.body).backgroundColor")
        check(background == "rgb(255, 255, 255)", f"the printed page's background is {background}")
    finally:
        page.browser.send("Emulation.setEmulatedMedia", {"media": ""})
        page.eval("document.documentElement.classList.remove('report-printing'); "
                  "document.getElementById('AsPrinted').remove()")
    return f"{pages} pages"


def test_axe_finds_nothing_in_the_panel(context):
    """With a value task, a choice task and the question of "Neu beginnen"."""
    if not page_test.AXE.exists():
        check(os.environ.get("BEUGUNG_REQUIRE_WEB") != "1", f"{page_test.AXE} is missing (./dev test installs it)")
        return "skipped: axe-core not installed"
    page = context.page
    fresh(page)
    open_panel(page)
    found = {}
    next_task(page, 1)
    found["value task"] = page_test.axe_violations(page)
    for index in range(1, 4):
        next_task(page, index + 1)
    choose(page, builtin_sheet(context.builtin)["aufgaben"][4])
    found["choice task"] = page_test.axe_violations(page)
    click(page, "AufgabenNeu")
    chromium.wait_for(lambda: page.eval("document.getElementById('NeuBeginnenFrage').open"), 10, "the question")
    found["question"] = page_test.axe_violations(page)
    page.click_control("NeuBeginnenNein")
    wrong = [f"{state}: {v}" for state, violations in found.items() for v in violations]
    check(not wrong, "\n  " + "\n  ".join(wrong))


TESTS = [
    test_the_built_in_worksheet_worked_through_from_first_to_last,
    test_progress_survives_a_reload_and_restarting_asks_first,
    test_a_docs_sheet_loads_from_the_address,
    test_a_bad_sheet_is_refused_with_one_german_line,
    test_the_protokoll_prints_alone_on_a4_with_every_task_and_the_series,
    test_axe_finds_nothing_in_the_panel,
]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--docs", type=Path, required=True, help="the folder of the example sheets")
    parser.add_argument("--builtin", type=Path, required=True, help="BuiltInWorksheet.cpp")
    parser.add_argument("--only", help="run the tests whose names contain this")
    context = parser.parse_args(namespace=Context())

    status = chromium.missing_status("worksheet_panel_test", context.site)
    if status is not None:
        return status
    tests = [test for test in TESTS if not context.only or context.only in test.__name__]
    return chromium.run_tests(tests, context, (Failure, window_test.Failure), clean_page=True,
                              prepare=lambda c: setattr(c, "page", window_test.Page(c.browser, c.server.origin)))


if __name__ == "__main__":
    sys.exit(main())
