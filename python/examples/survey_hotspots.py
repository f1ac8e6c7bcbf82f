#!/usr/bin/env python3
"""Lists the hottest spot of every thermal image in a folder, hottest first,
and saves the temperatures of the hottest file as a numpy .npy file.

    python3 survey_hotspots.py FOLDER [EMISSIVITY]

Runs the files in parallel threads of this process; for a folder that
outgrows one machine, hand the same summarize() to a Dask bag (see the
module's help).
"""
import pathlib
import sys

import numpy as np

import quarn_thermal


def main(folder: str, emissivity: float = 0.95) -> int:
    paths = sorted(p for p in pathlib.Path(folder).iterdir() if p.suffix.lower() in (".jpg", ".fff"))
    rows = quarn_thermal.summarize(paths, emissivity=emissivity)
    good = [r for r in rows if "statistics" in r]
    for row in sorted(good, key=lambda r: r["statistics"]["max"], reverse=True):
        s = row["statistics"]
        x, y = s["hot_spot"]
        print(f"{s['max']:7.2f} C at ({x:3d}, {y:3d})  mean {s['avg']:6.2f} C  {pathlib.Path(row['file']).name}")
    for row in rows:
        if "error" in row:
            print(f"skipped {row['file']}: {row['error']}", file=sys.stderr)
    if good:
        hottest = max(good, key=lambda r: r["statistics"]["max"])
        with quarn_thermal.open(hottest["file"]) as img:
            img.parameters.emissivity = emissivity
            temps = img.temperatures()
        np.save("hottest_temperatures.npy", temps)
        print(f"temperatures of {pathlib.Path(hottest['file']).name} saved to hottest_temperatures.npy")
    return 0 if good else 1


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], *(float(a) for a in sys.argv[2:3])))
