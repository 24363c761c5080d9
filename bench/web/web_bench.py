#!/usr/bin/python3
"""The browser edition against the desktop, measured in one run.

  web_bench.py --native build/bench/intensity_bench --map-bench build/bench/map_bench
               --beugung build/beugung --root build-web [--cores 0,1]

First the desktop: its ComputeIntensity benchmark (intensity_bench) at the
start setting (54 V, incidence 0, detector 50.7) in both lattices, its map of
both lattices at incidence 0 (map_bench: the first picture and the whole
map), and the command line's scan of the 1801 detector angles of the space
lattice with the time-averaged intensity, the points of "Kurve berechnen".
Then the benchmark page build-web/bench/index.html in headless Chromium: the
same readings, "Karte" of both lattices in the site's page (first picture,
complete half-resolution picture, complete; the longest wait between two
frames meanwhile), "Kurve berechnen" over the 1801 angles, and the curve
panel's cost per reading; then the maps once more from a copy of the site
without its worker script, on the page's one thread.

Everything runs on the cores given (by default the first two this process
may use), one job at a time. The targets: a space-lattice reading within 2
times the desktop's, the surface lattice within 2 ms, the browser's space
map within 4 times the desktop's and its half-resolution picture within 1.5
times, "Kurve berechnen" within 1.5 times the command line's, the panel
within 10 % of a space-lattice update, the site within 4 MB. Exit status 1
when one is missed.
"""

import argparse
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web"))
import chromium  # noqa: E402

SETTING = "incidence:90/detector:507/volt:54"
SPACE_RATIO_TARGET = 2.0
SURFACE_TARGET_MS = 2.0
MAP_RATIO_TARGET = 4.0
HALF_MAP_RATIO_TARGET = 1.5
CURVE_RATIO_TARGET = 1.5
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


def desktop_maps(map_bench):
    """Median milliseconds of the first picture and the whole map, space and surface."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([map_bench, "--benchmark_filter=^BM_(Map|FirstPicture)/", f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json"], check=True, timeout=1200, stdout=subprocess.DEVNULL)
        runs = json.load(open(out.name))["benchmarks"]

    def median(name):
        for run in runs:
            if run.get("aggregate_name") == "median" and run["run_name"].startswith(name):
                assert run["time_unit"] == "ms"
                return run["real_time"]
        raise SystemExit(f"web_bench: no median of {name} from {map_bench}")

    return {lattice: {"first": median(f"BM_FirstPicture/surface:{flag}"), "complete": median(f"BM_Map/surface:{flag}")}
            for lattice, flag in (("space", 0), ("surface", 1))}


def desktop_curve(beugung):
    """Milliseconds of the command line's scan of the 1801 detector angles, best of two."""
    times = []
    for _ in range(2):
        start = time.perf_counter()
        subprocess.run([beugung, "--lattice", "space", "--scan", "detector", "--average"], check=True,
                       stdout=subprocess.DEVNULL, timeout=1200)
        times.append(1000 * (time.perf_counter() - start))
    return min(times)


def site_size(site):
    # Everything a visit loads, the fonts in their subfolder included.
    files = [p for p in site.rglob("*") if p.is_file()]
    plain = sum(p.stat().st_size for p in files)
    compressed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    return plain, compressed


def browser_run(root, query):
    with chromium.Server(root) as server, chromium.Browser() as browser:
        browser.open(f"{server.origin}/bench/index.html?{query}", "window.benchResult", timeout=1800)
        result = browser.evaluate("window.benchResult")
    if "error" in result:
        raise SystemExit(f"web_bench: the page failed: {result['error']}")
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True, help="the desktop's intensity_bench")
    parser.add_argument("--map-bench", required=True, help="the desktop's map_bench")
    parser.add_argument("--beugung", required=True, help="the desktop's command line")
    parser.add_argument("--root", type=Path, required=True, help="build-web, holding site/ and bench/")
    parser.add_argument("--samples", type=int, default=9)
    parser.add_argument("--cores", help="the cores to run on, e.g. 0,1 (default: the first two allowed)")
    args = parser.parse_args()

    cores = ([int(c) for c in args.cores.split(",")] if args.cores
             else sorted(os.sched_getaffinity(0))[:2])
    os.sched_setaffinity(0, cores)  # the benchmarks and Chromium inherit it

    desktop_space, desktop_surface = desktop_medians(args.native)
    desktop_map = desktop_maps(args.map_bench)
    curve_desktop = desktop_curve(args.beugung)
    result = browser_run(args.root, f"samples={args.samples}")
    with tempfile.TemporaryDirectory(prefix="beugung-bench-") as folder:
        copy = Path(folder)
        shutil.copytree(args.root / "bench", copy / "bench")
        shutil.copytree(args.root / "site", copy / "site")
        (copy / "site" / "beugung-worker.js").unlink()
        alone = browser_run(copy, "maps")["slices"]
    space, surface = result["space"]["median"], result["surface"]["median"]
    plain, compressed = site_size(args.root / "site")
    maps = result["slices"]
    curve = maps["curve"]["complete"]

    ratio = space / desktop_space
    print()
    print(f"On {len(cores)} cores ({','.join(map(str, cores))}); the browser's maps on "
          f"{maps['space']['workers']} workers, and on the page's thread alone.")
    print()
    print("| what | desktop | browser | target |")
    print("|---|---|---|---|")
    print(f"| space lattice, ComputeIntensity | {desktop_space:.2f} ms | {space:.2f} ms, ratio {ratio:.2f} "
          f"| ratio <= {SPACE_RATIO_TARGET:g} |")
    print(f"| surface lattice, ComputeIntensity | {desktop_surface:.3f} ms | {surface:.3f} ms "
          f"| <= {SURFACE_TARGET_MS:g} ms |")
    missed = []
    for lattice in ("space", "surface"):
        desk, web, one = desktop_map[lattice], maps[lattice], alone[lattice]
        both = lambda key: f"{web[key] / 1000:.2f} s; one thread {one[key] / 1000:.2f} s"  # noqa: E731
        print(f"| Karte, {lattice} lattice, first picture | {desk['first'] / 1000:.2f} s | {both('first')} | |")
        print(f"| Karte, {lattice} lattice, half resolution complete | | {both('half')}, "
              f"ratio {web['half'] / desk['complete']:.2f} to the desktop's whole map | "
              f"{'ratio <= %g' % HALF_MAP_RATIO_TARGET if lattice == 'space' else ''} |")
        print(f"| Karte, {lattice} lattice, complete | {desk['complete'] / 1000:.2f} s | {both('complete')}, "
              f"ratio {web['complete'] / desk['complete']:.2f} (one thread {one['complete'] / desk['complete']:.2f}) | "
              f"{'ratio <= %g' % MAP_RATIO_TARGET if lattice == 'space' else ''} |")
        print(f"| Karte, {lattice} lattice, longest wait between frames (95th percentile) | | "
              f"{web['longestFrame']:.0f} ms ({web['frame95']:.0f} ms); one thread {one['longestFrame']:.0f} ms "
              f"({one['frame95']:.0f} ms) | |")
        if lattice == "space":
            if web["complete"] > MAP_RATIO_TARGET * desk["complete"]:
                missed.append("space map ratio")
            if web["half"] > HALF_MAP_RATIO_TARGET * desk["complete"]:
                missed.append("half-resolution map ratio")
    print(f"| Kurve berechnen, 1801 detector angles, space lattice | {curve_desktop / 1000:.2f} s (beugung --scan) "
          f"| {curve / 1000:.2f} s, ratio {curve / curve_desktop:.2f} | ratio <= {CURVE_RATIO_TARGET:g} |")
    panel, panel_ratio = result["panel"]["median"], result["panelRatio"]
    print(f"| curve panel, one reading ({result['panel']['rows']} rows) | | {panel:.3f} ms, "
          f"{100 * panel_ratio:.1f} % of the space lattice (median of paired samples) "
          f"| <= {100 * PANEL_RATIO_TARGET:g} % |")
    print(f"| site transfer size | | {plain / 1024:.0f} KiB ({compressed / 1024:.0f} KiB gzip) | <= 4 MiB |")
    if ratio > SPACE_RATIO_TARGET:
        missed.append("space lattice ratio")
    if surface > SURFACE_TARGET_MS:
        missed.append("surface lattice time")
    if curve > CURVE_RATIO_TARGET * curve_desktop:
        missed.append("Kurve berechnen ratio")
    if panel_ratio > PANEL_RATIO_TARGET:
        missed.append("curve panel ratio")
    if plain > SITE_LIMIT:
        missed.append("site size")
    print("targets met" if not missed else "targets missed: " + ", ".join(missed))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
