#!/usr/bin/env python3
"""The desktop window heard through Debian's Orca: real keys (xdotool) on the
real program, and what Orca says, from the "SPEECH OUTPUT" lines of its
debug log, speech-dispatcher speaking with its dummy voice. Run by
run-with-orca.sh (a private session and accessibility bus, Xvfb, openbox):

    orca_test.py PROGRAM

Orca writes its log through a pseudo-terminal, which Python writes to line by
line: a file would hold the last lines back until its buffer fills."""
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

PATIENCE = 60  # s; the machine may be busy with builds
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$")
# Orca's echo of a key pressed, English or German.
KEY_ECHO = re.compile(r"^(tab|left|right|up|down|return|escape|enter|left shift|left control|"
                      r"links|rechts|hoch|runter|eingabe|umschalt links|strg links|[0-9a-z])\s*$", re.IGNORECASE)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Orca:
    """Orca with a fresh user profile and the dummy voice; `said` collects
    every text it speaks."""

    def __init__(self, home):
        self.said = []
        self._lock = threading.Lock()
        config = home / "config"
        (config / "speech-dispatcher").mkdir(parents=True)
        (config / "speech-dispatcher" / "speechd.conf").write_text(
            'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n', encoding="utf-8")
        # Held open here while Orca runs: with no end open, reading the
        # other one fails before Orca has opened its own.
        self.master, self.slave = pty.openpty()
        self.process = subprocess.Popen(
            ["orca", "--debug-file", os.ttyname(self.slave), "--user-prefs", str(home / "orca")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=os.environ)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        # BEUGUNG_ORCA_LOG=FILE keeps the whole log, to see why a test failed.
        keep = open(os.environ["BEUGUNG_ORCA_LOG"], "wb") if os.environ.get("BEUGUNG_ORCA_LOG") else None
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            if keep:
                keep.write(chunk)
                keep.flush()
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                found = SPOKEN.search(line.decode("utf-8", "replace").rstrip("\r"))
                if found:
                    with self._lock:
                        self.said.append(found.group(1))

    def count(self):
        with self._lock:
            return len(self.said)

    def since(self, start):
        with self._lock:
            return list(self.said[start:])

    def wait_for(self, start, matches, what, patience=PATIENCE):
        """The first text said from `start` on that `matches`, waiting for it
        (`patience` seconds at most)."""
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            for text in self.since(start):
                if matches(text):
                    return text
            check(self.process.poll() is None, "Orca ended")
            time.sleep(0.02)
        raise Failure(f"Orca never said {what}; it said {self.since(start)}")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.slave)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def words(texts):
    """What was said beside the echo of the keys."""
    return [t for t in texts if t.strip() and not KEY_ECHO.match(t.strip())]


def tab_through(orca, names):
    """Tab once for each name, waiting each time for Orca to present the
    control of that name: the tab order heard."""
    for name in names:
        start = orca.count()
        key("Tab")
        orca.wait_for(start, lambda t: name in t, f"{name!r} after Tab")


def test_voltage_keys(orca):
    """Left, Right, Right on the voltage bar at 54 V: each key is told in
    words with its unit and its reading, never as a bare number; at 54 V
    the maximum's 9,392."""
    tab_through(orca, ["Einfallswinkel in Grad", "Winkel des Detektors in Grad", "Winkel des Detektors",
                       "Beta gleich Alpha", "Reset Markierung", "Intensität", "hoch", "Beschleunigungsspannung"])
    heard = {}
    for press, volts in (("Left", 53), ("Right", 54), ("Right", 55)):
        start = orca.count()
        key(press)
        heard[volts] = orca.wait_for(start, lambda t, v=volts: f"{v} Volt" in t and "Intensität" in t,
                                     f"{volts} Volt with its reading")
        # Nothing else since the key but its echo.
        others = [t for t in words(orca.since(start)) if "Volt" not in t]
        check(not others, f"at {volts} V also {others}")
    check("Intensität 9,392" in heard[54], f"at 54 V: {heard[54]!r}")
    check(all(re.search(r"Intensität \d+,\d{3}\b", t) for t in heard.values()), f"readings {heard}")
    return "; ".join(heard.values())


def test_a_refused_value_is_told(orca):
    """700 typed into the voltage readout: the note in words."""
    tab_through(orca, ["Beschleunigungsspannung in Volt"])
    start = orca.count()
    for name in ("ctrl+a", "7", "0", "0", "Return"):
        key(name)
    return orca.wait_for(start, lambda t: "Erlaubt: 8 bis 640 Volt" in t, "the refusal")


def test_the_crystal_mode_is_told(orca):
    """Down on "als 2D-Reflexionsgitter" selects "als Raumgitter", whose
    handler moves the focus to the voltage: the new mode is said."""
    tab_through(orca, ["de-Broglie-Wellenlänge", "Ende", "Info", "als 2D-Reflexionsgitter"])
    start = orca.count()
    key("Down")
    said = orca.wait_for(start, lambda t: "als Raumgitter ausgewählt" in t, "the new crystal mode")
    # Its reading with it, or at the readings' pace after it.
    at = start + next(i for i, t in enumerate(orca.since(start)) if t == said)
    reading = orca.wait_for(at, lambda t: re.search(r"Intensität \d+,\d{3}$", t), "the new reading")
    return said if said == reading else f"{said}; {reading}"


def test_f2_is_heard_with_the_maximum(orca):
    """F2 opens "Messkurve": the diagram takes the focus and is heard with
    its maximum and Auswertung, in words."""
    start = orca.count()
    key("F2")
    said = orca.wait_for(start, lambda t: "Maximum" in t, "the maximum")
    check(re.search(r"Maximum: \d+ Volt, Intensität \d+,\d{3}\.", said)
          and "Lambda gleich h durch Wurzel aus 2 m e U gleich" in said
          and not any(symbol in said for symbol in ("\u03BB", "\u221A", " pm", " V ", "/")), f"said {said!r}")
    return said[said.index("Maximum"):][:60] + " …"


def test_tab_leaves_the_table(orca):
    """In "Messkurve" Alt+T shows the table; Tab reaches it, and the next
    Tab the diagram, not the table's next cell."""
    start = orca.count()
    key("alt+t")
    orca.wait_for(start, lambda t: bool(words([t])), "anything after Alt+T")
    for _ in range(15):
        start = orca.count()
        key("Tab")
        orca.wait_for(start, lambda t: bool(words([t])), "anything after Tab")
        try:
            orca.wait_for(start, lambda t: "Tabelle der Messpunkte" in t, "the table", patience=10)
            break
        except Failure:
            continue
    else:
        raise Failure("Tab never reached the table")
    start = orca.count()
    key("Tab")
    return orca.wait_for(start, lambda t: "Diagramm der Messreihen" in t, "the diagram after the table")[:40]


def test_the_series_box_says_its_choice(orca):
    """Up on "Reihe" chooses the series before, and says it, in words."""
    for _ in range(20):
        start = orca.count()
        key("Tab")
        orca.wait_for(start, lambda t: bool(words([t])), "anything after Tab")
        try:
            orca.wait_for(start, lambda t: "Reihe" in t and "combo" in t.lower() or "Kombinationsfeld" in t,
                          "the series box", patience=10)
            break
        except Failure:
            continue
    else:
        raise Failure("Tab never reached the series box")
    start = orca.count()
    key("Up")
    return orca.wait_for(start, lambda t: re.fullmatch(r"\d+: .*, \d+ Punkte?", t), "the series chosen")


def test_the_meter_is_never_a_nameless_percentage(orca):
    nameless = [t for t in orca.since(0) if re.fullmatch(r"\d+ (percent|Prozent)\.?", t.strip())]
    check(not nameless, f"said {nameless}")


TESTS = [test_voltage_keys, test_a_refused_value_is_told, test_the_crystal_mode_is_told,
         test_f2_is_heard_with_the_maximum, test_tab_leaves_the_table,
         test_the_series_box_says_its_choice, test_the_meter_is_never_a_nameless_percentage]


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        home = Path(folder)
        os.environ.update({"HOME": str(home), "XDG_CONFIG_HOME": str(home / "config"),
                           "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        orca = Orca(home)
        window = None
        passed = failed = 0
        try:
            orca.wait_for(0, lambda t: True, "anything at its start")
            start = orca.count()
            window = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # The window comes up with the focus on the incidence.
            orca.wait_for(start, lambda t: "Einfallswinkel" in t, "the window's first control")
            for test in TESTS:
                try:
                    note = test(orca)
                    passed += 1
                    print(f"ok   {test.__name__}" + (f": {note}" if note else ""), flush=True)
                except Failure as error:
                    failed += 1
                    print(f"FAIL {test.__name__}: {error}", flush=True)
        except Failure as error:
            failed += 1
            print(f"FAIL start: {error}", flush=True)
        finally:
            if window is not None:
                window.terminate()
                window.wait(10)
            orca.stop()
        print(f"{passed} passed, {failed} failed")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
