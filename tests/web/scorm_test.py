#!/usr/bin/python3
"""The SCORM 1.2 package of the browser edition inside a learning platform,
in headless Chromium.

  scorm_test.py --package build-web/elektronenbeugung-scorm.zip --npm build/npm

The platform's side is the npm package scorm-again (installed into --npm
with `npm install --prefix` when it is not there yet): a host page provides
its SCORM 1.2 API as window.API and shows the unpacked package in a frame,
as a platform's player does. What the platform received (its cmi data and
the calls made) is checked after the pupil's work, and a second visit with
that suspend data must show the worksheet as it was left.

Exit status 77 (skipped) when the package, Chromium or npm is missing,
unless BEUGUNG_REQUIRE_WEB=1; the last line reads "N passed, N failed".
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import chromium  # noqa: E402

# The platform: the API before the package's frame loads, given the data of
# an earlier visit (after #, as JSON of cmi elements), every call recorded.
HOST = """<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Lernplattform</title>
<script src="scorm12.min.js"></script>
<script>
  window.API = new Scorm12API({autocommit: false, logLevel: 5});
  const earlier = location.hash.length > 1 ? JSON.parse(decodeURIComponent(location.hash.slice(1))) : null;
  if (earlier) window.API.loadFromFlattenedJSON(earlier, "");
  window.calls = [];
  for (const name of ["LMSInitialize", "LMSSetValue", "LMSCommit", "LMSFinish"]) {
    const call = window.API[name].bind(window.API);
    window.API[name] = (...args) => { const answer = call(...args); calls.push([name, ...args, String(answer)]); return answer; };
  }
</script></head>
<body><iframe id="Paket" src="paket/index.html" style="width: 1280px; height: 1000px; border: 0"></iframe></body></html>
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def scorm_again(prefix):
    """scorm12.min.js of scorm-again, installed into `prefix` if need be;
    None when npm is not there."""
    script = prefix / "node_modules" / "scorm-again" / "dist" / "scorm12.min.js"
    if not script.exists():
        npm = shutil.which("npm")
        if not npm:
            return None
        subprocess.run([npm, "install", "--prefix", str(prefix), "--no-audit", "--no-fund", "--no-save",
                        "scorm-again@3"], check=True, stdout=subprocess.DEVNULL)
    return script


class Platform:
    """The host page in the browser, the package in its frame."""

    def __init__(self, browser, origin):
        self.browser, self.origin = browser, origin

    def eval(self, expression):
        return self.browser.evaluate(expression)

    def frame(self, expression):
        # The expression's window, document and Beugung are the frame's.
        return self.eval(f"((window) => {{ const document = window.document; const localStorage = window.localStorage; "
                         f"const Beugung = window.Beugung; return ({expression}); }})"
                         "(document.getElementById('Paket').contentWindow)")

    def visit(self, earlier=None):
        hash_ = "#" + urllib.parse.quote(json.dumps(earlier)) if earlier else ""
        url = f"{self.origin}/plattform.html{hash_}"
        self.browser.send("Page.navigate", {"url": f"{self.origin}/leer.html"})
        chromium.wait_for(lambda: self.eval("document.URL").endswith("leer.html"), 30, "the empty page")
        self.browser.send("Page.navigate", {"url": url})
        chromium.wait_for(lambda: self._ready(url), 60, "the package in its frame")

    def _ready(self, url):
        try:
            return self.eval(f"document.URL === {json.dumps(url)}") and self.frame(
                "Boolean(Beugung && Beugung.worksheetPanel() && document.getElementById('AufgabenOeffnen'))")
        except chromium.PageError:
            return False

    def text(self, name):
        return self.frame(f"document.getElementById({json.dumps(name)}).textContent")

    def click(self, name):
        self.frame(f"document.getElementById({json.dumps(name)}).click()")

    def cmi(self):
        return self.eval("({raw: API.cmi.core.score.raw, min: API.cmi.core.score.min, max: API.cmi.core.score.max, "
                         "status: API.cmi.core.lesson_status, suspend: API.cmi.suspend_data})")

    def last_set(self, element):
        """What the package last set `element` to (cmi.core.exit is write-only)."""
        return [c[2] for c in self.calls() if c[0] == "LMSSetValue" and c[1] == element][-1]

    def calls(self):
        return self.eval("calls")

    def answer(self, typed):
        before = len(self.calls())
        self.frame(f"(document.getElementById('AufgabenAntwort').value = {json.dumps(typed)}, true)")
        self.click("AufgabenPruefen")
        chromium.wait_for(lambda: len(self.calls()) > before and self.calls()[-1][0] == "LMSCommit", 10,
                          "the check to be committed")
        return self.text("AufgabenUrteil")

    def choose(self, number):
        before = len(self.calls())
        self.frame(f"document.querySelectorAll('#AufgabenAuswahl input')[{number - 1}].click()")
        self.click("AufgabenPruefen")
        chromium.wait_for(lambda: len(self.calls()) > before and self.calls()[-1][0] == "LMSCommit", 10,
                          "the choice to be committed")
        return self.text("AufgabenUrteil")

    def go_to(self, task):
        while self.frame("Beugung.worksheetPanel().current") < task:
            self.click("AufgabenWeiter")


def test_the_platform_receives_score_status_and_progress_and_a_second_visit_continues(context):
    platform = Platform(context.browser, context.server.origin)
    platform.visit()
    platform.frame("(localStorage.clear(), true)")
    platform.visit()
    check(platform.frame("Beugung.learningPlatform().connected"), "the package did not find the platform's API")
    calls = platform.calls()
    check(calls and calls[0][:2] == ["LMSInitialize", ""] and calls[0][-1] == "true", f"first calls {calls[:2]}")
    start = platform.cmi()
    check((start["raw"], start["min"], start["max"], start["status"]) == ("0", "0", "100", "incomplete"),
          f"at the start the platform holds {start}")

    # Three tasks that need no apparatus: a wrong wavelength, then right ones.
    platform.go_to(2)
    check(platform.answer("300").startswith("Noch nicht"), "a wrong wavelength")
    check(platform.answer("166,9").startswith("Richtig"), "the de Broglie wavelength")
    platform.go_to(3)
    check(platform.answer("167,0 pm").startswith("Richtig"), "d·sin β")
    platform.go_to(4)
    check(platform.choose(1).startswith("Richtig"), "the comparison")
    total = platform.frame("Beugung.worksheetPanel().total")

    after = platform.cmi()
    check(after["raw"] == str(round(100 * 3 / total)), f"score {after['raw']} for 3 of {total}")
    check(after["status"] == "incomplete" and platform.last_set("cmi.core.exit") == "suspend", f"status {after}")
    kept = json.loads(after["suspend"])
    check(kept["aktuell"] == 4, f"suspend data at task {kept['aktuell']}")
    worked = {k: v for k, v in kept["aufgaben"].items() if v.get("versuche") or v.get("geloest")}
    check(set(worked) == {"wellenlaenge-spannung", "wellenlaenge-gitter", "vergleich"}, f"worked on: {worked}")
    check(worked["wellenlaenge-spannung"]["versuche"] == 1 and worked["wellenlaenge-spannung"]["antwort"] == "166,9",
          f"the wavelength's record {worked['wellenlaenge-spannung']}")
    committed = [c for c in platform.calls() if c[0] == "LMSCommit"]
    check(len(committed) >= 5 and all(c[-1] == "true" for c in committed), f"commits {committed}")
    check(not platform.frame("Beugung.learningPlatform().lastError"),
          platform.frame("Beugung.learningPlatform().lastError"))

    # Leaving the page finishes the session.
    platform.frame("(window.location.href = 'about:blank', true)")
    chromium.wait_for(lambda: any(c[0] == "LMSFinish" for c in platform.calls()), 10, "LMSFinish on leaving")

    # Another device: nothing in its local storage, the platform's data given.
    platform.visit()
    platform.frame("(localStorage.clear(), true)")
    platform.visit({"cmi.suspend_data": after["suspend"], "cmi.core.lesson_status": after["status"]})
    check(platform.frame("Beugung.learningPlatform().restored"), "the suspend data was not taken")
    check(platform.frame("Beugung.worksheetPanel().current") == 4, "the second visit does not show task 5")
    check(platform.text("AufgabenFortschritt") == f"3 von {total} Aufgaben gelöst",
          f"progress {platform.text('AufgabenFortschritt')!r}")
    check(platform.text("AufgabenUrteil").startswith("Richtig"), f"verdict {platform.text('AufgabenUrteil')!r}")
    check(json.loads(platform.cmi()["suspend"]) == kept, "the second visit changed the suspend data")
    check(platform.cmi()["raw"] == after["raw"], "the second visit changed the score")


def test_outside_a_platform_nothing_is_reported(context):
    browser = context.browser
    url = f"{context.server.origin}/paket/index.html"
    browser.open(url, "window.Beugung && Beugung.worksheetPanel()")
    check(browser.evaluate("Beugung.learningPlatform().connected") is False, "a platform found outside one")
    # The panel works all the same, its progress in local storage only.
    browser.evaluate("localStorage.clear(), true")
    browser.open(url + "?neu", "window.Beugung && Beugung.worksheetPanel()")
    browser.evaluate("document.getElementById('AufgabenOeffnen').click(), true")
    browser.evaluate("document.getElementById('AufgabenWeiter').click(), true")
    chromium.wait_for(lambda: browser.evaluate("Beugung.worksheetPanel().current") == 1, 10, "Weiter")
    stored = browser.evaluate("Object.keys(localStorage).filter(k => k.startsWith('beugung-aufgaben-')).length")
    check(stored == 1, f"{stored} worksheets in local storage")
    check(browser.evaluate("typeof window.API") == "undefined", "the page made an API of its own")


def test_the_package_holds_the_site_and_a_manifest_naming_every_file(context):
    with zipfile.ZipFile(context.package) as package:
        names = set(package.namelist())
        manifest = package.read("imsmanifest.xml").decode("utf-8")
    check({"imsmanifest.xml", "index.html", "beugung.js", "beugung.wasm"} <= names, f"the package holds {names}")
    listed = set(re.findall(r'<file href="([^"]+)"', manifest))
    check(listed == names - {"imsmanifest.xml"}, f"listed but missing {listed - names}, unlisted {names - listed}")
    check("<schemaversion>1.2</schemaversion>" in manifest and 'adlcp:scormtype="sco" href="index.html"' in manifest,
          "the manifest is not SCORM 1.2's with the page as its SCO")


TESTS = [
    test_the_package_holds_the_site_and_a_manifest_naming_every_file,
    test_the_platform_receives_score_status_and_progress_and_a_second_visit_continues,
    test_outside_a_platform_nothing_is_reported,
]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", type=Path, required=True)
    parser.add_argument("--npm", type=Path, required=True, help="where scorm-again is installed")
    context = parser.parse_args(namespace=Context())
    required = os.environ.get("BEUGUNG_REQUIRE_WEB") == "1"
    if not context.package.exists() or not os.path.exists(chromium.CHROMIUM):
        print(f"scorm_test: missing {context.package} or Chromium (./dev scorm builds the package)")
        return 1 if required else 77
    script = scorm_again(context.npm)
    if script is None:
        print("scorm_test: missing npm, which installs scorm-again")
        return 1 if required else 77

    folder = Path(tempfile.mkdtemp(prefix="beugung-scorm-"))
    try:
        with zipfile.ZipFile(context.package) as package:
            package.extractall(folder / "paket")
        shutil.copy(script, folder / "scorm12.min.js")
        (folder / "plattform.html").write_text(HOST, encoding="utf-8")
        (folder / "leer.html").write_text("<!DOCTYPE html><title>leer</title>", encoding="utf-8")
        context.site = folder
        return chromium.run_tests(TESTS, context, (Failure,), clean_page=False)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    sys.exit(main())
