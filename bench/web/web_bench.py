#!/usr/bin/python3
"""ComputeIntensity in the browser against the desktop, measured in one run.

  web_bench.py --native build/bench/intensity_bench --root build-web

First the desktop's benchmark (intensity_bench, its ComputeIntensity cases),
then the benchmark page build-web/bench/index.html in headless Chromium, both
at the start setting (54 V, incidence 0, detector 50.7) in both lattices, and
the curve panel's cost per reading against a space-lattice ComputeIntensity
in the same page. The targets: the space lattice within 6 times the desktop's
time, the surface lattice within 2 ms, the panel within 10 % of a
space-lattice update, the site within 4 MB. Exit status 1 when one is missed.
"""

import argparse
import gzip
import json
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web"))
import chromium  # noqa: E402

SETTING = "incidence:90/detector:507/volt:54"
SPACE_RATIO_TARGET = 6.0
SURFACE_TARGET_MS = 2.0
PANEL_RATIO_TARGET = 0.10
SITE_LIMIT = 4 * 1024 * 1024


def desktop_medians(native):
    """Median wall-clock milliseconds of ComputeIntensity, space and surface."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([native, "--benchmark_filter=^BM_ComputeIntensity/", f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json"], check=True, timeout=1200)
        runs = json.load(open(out.name))["benchmarks"]

    def median(surface):
        name = f"BM_ComputeIntensity/surface:{surface}/{SETTING}"
        for run in runs:
            if run.get("aggregate_name") == "median" and run["run_name"].startswith(name):
                assert run["time_unit"] == "ms"
                return run["real_time"]
        raise SystemExit(f"web_bench: no median of {name} from {native}")

    return median(0), median(1)


def site_size(site):
    # Everything a visit loads, the fonts in their subfolder included.
    files = [p for p in site.rglob("*") if p.is_file()]
    plain = sum(p.stat().st_size for p in files)
    compressed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    return plain, compressed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True, help="the desktop's intensity_bench")
    parser.add_argument("--root", type=Path, required=True, help="build-web, holding site/ and bench/")
    parser.add_argument("--samples", type=int, default=9)
    args = parser.parse_args()

    desktop_space, desktop_surface = desktop_medians(args.native)
    with chromium.Server(args.root) as server, chromium.Browser() as browser:
        browser.open(f"{server.origin}/bench/index.html?samples={args.samples}", "window.benchResult")
        result = browser.evaluate("window.benchResult")
    if "error" in result:
        raise SystemExit(f"web_bench: the page failed: {result['error']}")
    space, surface = result["space"]["median"], result["surface"]["median"]
    plain, compressed = site_size(args.root / "site")

    ratio = space / desktop_space
    print()
    print("| what | desktop | browser | target |")
    print("|---|---|---|---|")
    print(f"| space lattice, ComputeIntensity | {desktop_space:.2f} ms | {space:.2f} ms, ratio {ratio:.2f} "
          f"| ratio <= {SPACE_RATIO_TARGET:g} |")
    print(f"| surface lattice, ComputeIntensity | {desktop_surface:.3f} ms | {surface:.3f} ms "
          f"| <= {SURFACE_TARGET_MS:g} ms |")
    panel, panel_ratio = result["panel"]["median"], result["panelRatio"]
    print(f"| curve panel, one reading ({result['panel']['rows']} rows) | | {panel:.3f} ms, "
          f"{100 * panel_ratio:.1f} % of the space lattice (median of paired samples) "
          f"| <= {100 * PANEL_RATIO_TARGET:g} % |")
    print(f"| site transfer size | | {plain / 1024:.0f} KiB ({compressed / 1024:.0f} KiB gzip) | <= 4 MiB |")
    missed = []
    if ratio > SPACE_RATIO_TARGET:
        missed.append("space lattice ratio")
    if surface > SURFACE_TARGET_MS:
        missed.append("surface lattice time")
    if panel_ratio > PANEL_RATIO_TARGET:
        missed.append("curve panel ratio")
    if plain > SITE_LIMIT:
        missed.append("site size")
    print("targets met" if not missed else "targets missed: " + ", ".join(missed))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
