#!/usr/bin/env python3
"""The German CSV as a pupil's spreadsheet reads it: LibreOffice Calc,
headless under de_DE.UTF-8, converts the command line's `--decimal-comma`
CSV and the curve window's German CSV (the browser saves the same bytes, as
its panel test checks) to a flat OpenDocument spreadsheet; every number
column must hold numbers of the right value, the heads must read as written
("Intensität", with units), and each file must start with the UTF-8
byte-order mark that Excel needs.

    calc_csv_test.py BEUGUNG CURVE_REFERENCE

Skips (77) without soffice, unless BEUGUNG_REQUIRE_CALC=1."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

BOM = b"\xef\xbb\xbf"
NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
NUMBER = re.compile(r"^-?[0-9]+(,[0-9]+)?(e[+-][0-9]+)?$")


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def sheet_rows(path):
    """The cells of the first table: (type, value, text) per cell."""
    table = ET.parse(path).getroot().find(".//table:table", NS)
    rows = []
    for row in table.findall("table:table-row", NS):
        cells = []
        for cell in row.findall("table:table-cell", NS):
            repeat = int(cell.get(q("table", "number-columns-repeated"), "1"))
            text = "".join(cell.itertext()).strip()
            kind = cell.get(q("office", "value-type"))
            value = cell.get(q("office", "value"))
            cells.extend([(kind, value, text)] * min(repeat, 64))
        while cells and cells[-1][0] is None:
            cells.pop()
        repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
        if cells:
            rows.extend([cells] * repeat)
    return rows


def problems(name, data, sheet, value_head):
    wrong = []
    if not data.startswith(BOM):
        wrong.append("%s: no byte-order mark at the start" % name)
    lines = data[len(BOM):].decode("utf-8").splitlines()
    if len(sheet) != len(lines):
        return wrong + ["%s: %d rows in the sheet, %d lines in the file" % (name, len(sheet), len(lines))]
    heads = lines[0].split(";")
    if [c[2] for c in sheet[0]] != heads:
        wrong.append("%s: heads read %s, written %s" % (name, [c[2] for c in sheet[0]], heads))
    if value_head not in heads:
        wrong.append("%s: no head %r in %s" % (name, value_head, heads))
    numbers = 0
    for r, line in enumerate(lines[1:], start=1):
        fields = line.split(";")
        cells = sheet[r] + [(None, None, "")] * (len(fields) - len(sheet[r]))
        for field, (kind, value, text) in zip(fields, cells):
            if NUMBER.match(field):
                expected = float(field.replace(",", "."))
                if kind != "float" or abs(float(value) - expected) > 1e-12 * max(1.0, abs(expected)):
                    wrong.append("%s, line %d: %r reads as %s %r" % (name, r + 1, field, kind, value))
                numbers += 1
            elif field and text != field:
                wrong.append("%s, line %d: %r reads as %r" % (name, r + 1, field, text))
    if numbers == 0:
        wrong.append("%s: no numbers" % name)
    return wrong[:20]


def main():
    beugung, reference = sys.argv[1], sys.argv[2]
    soffice = shutil.which("soffice")
    if soffice is None:
        print("soffice missing (Debian package libreoffice-calc)", file=sys.stderr)
        return 1 if os.environ.get("BEUGUNG_REQUIRE_CALC") == "1" else 77
    with tempfile.TemporaryDirectory() as folder:
        files = {}
        # The command line: one curve, and two with the time average, whose
        # first column names the voltage.
        files["scan.csv"] = subprocess.run(
            [beugung, "--scan", "voltage", "--from", "50", "--to", "58", "--detector", "50.7", "--decimal-comma"],
            check=True, capture_output=True).stdout
        files["scans.csv"] = subprocess.run(
            [beugung, "--scan", "detector", "--from", "-1", "--to", "1", "--step", "0.5", "--voltage", "44,54",
             "--average", "--decimal-comma"], check=True, capture_output=True).stdout
        files["karte.csv"] = subprocess.run(
            [beugung, "--map", "--voltage-range", "52:56", "--detector-range", "-1:1:0.5", "--decimal-comma"],
            check=True, capture_output=True).stdout
        # The curve window's German CSV: measured points and a computed curve.
        readings = "".join("reading %d 0 507 surface\n" % u for u in range(50, 59)) + "compute\n"
        out = subprocess.run([reference], input=readings.encode(), check=True, capture_output=True).stdout
        files["messkurve.csv"] = json.loads(out)["csv_de"].encode("utf-8")
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        env = dict(os.environ, LC_ALL="de_DE.UTF-8", HOME=folder)
        # ';' (59), '"' (34), UTF-8 (76), from line 1, German numbers (1031).
        subprocess.run(
            [soffice, "--headless", "--norestore", "-env:UserInstallation=file://" + folder + "/profile",
             "--infilter=CSV:59,34,76,1,,1031", "--convert-to", "fods", "--outdir", folder]
            + [os.path.join(folder, n) for n in files],
            check=True, env=env, capture_output=True, timeout=240)
        wrong = []
        for name, data in files.items():
            sheet = os.path.join(folder, name[:-4] + ".fods")
            if not os.path.exists(sheet):
                wrong.append("%s: not converted" % name)
                continue
            # The map holds only the time-averaged intensity.
            head = "zeitlich gemittelt" if name == "karte.csv" else "Intensität"
            wrong += problems(name, data, sheet_rows(sheet), head)
    for w in wrong:
        print(w, file=sys.stderr)
    print("%d files checked" % len(files))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
