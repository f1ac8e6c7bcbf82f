#!/usr/bin/env python3
"""Speed of the Python module against its two baselines, measured in one run:

  1. the C++ benchmark OpenAndTemperatures (bench_engine): open a 640 x 480
     radiometric JPEG and read all its temperatures through the engine's C
     interface. Target: Python open + temperatures() <= 2 x this.
  2. what Python users do without the module: ExifTool extracts the raw
     counts and the parameters (two runs of exiftool), numpy converts them
     with the camera maker's published formula. Target: >= 50 x slower than
     the module.

Also reports thread scaling of summarize() and how far the ExifTool + numpy
temperatures lie from the module's.

Usage: bench/bench_python_module.py [BUILD_DIR] [SAMPLE]
(default build/ and ../shared/samples/sc660_IR_2412.jpg; needs exiftool).
"""
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parent / "build").resolve()
SAMPLE = pathlib.Path(
    sys.argv[2] if len(sys.argv) > 2 else HERE.parent.parent / "shared" / "samples" / "sc660_IR_2412.jpg"
)
sys.path.insert(0, str(BUILD / "python"))
os.environ.setdefault("ATLAS_C_SDK_DIR", str(BUILD / "engine"))

import numpy as np  # noqa: E402

import quarn_thermal  # noqa: E402


def median_seconds(work, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def cpp_open_and_temperatures():
    out = subprocess.run(
        [
            str(BUILD / "bench" / "bench_engine"),
            "--benchmark_filter=OpenAndTemperatures",
            "--benchmark_repetitions=5",
            "--benchmark_format=json",
        ],
        check=True,
        capture_output=True,
        text=True,
    ).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return statistics.median(b["real_time"] for b in runs) / 1000.0  # ms to s


def python_open_and_temperatures():
    with quarn_thermal.open(SAMPLE) as img:
        return img.temperatures()


# ---- ExifTool + numpy, the way it is commonly done -----------------------

TAGS = [
    "PlanckR1", "PlanckR2", "PlanckB", "PlanckF", "PlanckO", "Emissivity", "ObjectDistance",
    "ReflectedApparentTemperature", "AtmosphericTemperature", "IRWindowTemperature",
    "IRWindowTransmission", "RelativeHumidity", "AtmosphericTransAlpha1", "AtmosphericTransAlpha2",
    "AtmosphericTransBeta1", "AtmosphericTransBeta2", "AtmosphericTransX", "RawThermalImageWidth",
    "RawThermalImageHeight", "RawThermalImageType",
]


def raw_counts_from_exiftool(path, meta):
    blob = subprocess.run(["exiftool", "-b", "-RawThermalImage", str(path)], check=True,
                          capture_output=True).stdout
    w, h = int(meta["RawThermalImageWidth"]), int(meta["RawThermalImageHeight"])
    if meta["RawThermalImageType"] != "TIFF":
        raise SystemExit("this bench reads uncompressed (TIFF) raw data; choose such a sample")
    order = "<" if blob[:2] == b"II" else ">"
    return np.frombuffer(blob[-w * h * 2:], dtype=order + "u2").reshape(h, w)


def planck_temperatures(raw, m):
    """Raw counts to degrees Celsius: Planck curve, atmosphere, IR window."""
    e, od, irt = m["Emissivity"], m["ObjectDistance"], m["IRWindowTransmission"]
    r1, r2, b, f, o = m["PlanckR1"], m["PlanckR2"], m["PlanckB"], m["PlanckF"], m["PlanckO"]
    t_atm = m["AtmosphericTemperature"]
    h2o = m["RelativeHumidity"] / 100 * np.exp(
        1.5587 + 0.06939 * t_atm - 0.00027816 * t_atm**2 + 0.00000068455 * t_atm**3
    )
    x = m["AtmosphericTransX"]
    tau = x * np.exp(-np.sqrt(od / 2) * (m["AtmosphericTransAlpha1"] + m["AtmosphericTransBeta1"] * np.sqrt(h2o))) + (
        1 - x
    ) * np.exp(-np.sqrt(od / 2) * (m["AtmosphericTransAlpha2"] + m["AtmosphericTransBeta2"] * np.sqrt(h2o)))

    def signal(celsius):
        return r1 / (r2 * (np.exp(b / (celsius + 273.15)) - f)) - o

    refl = (1 - e) / e * signal(m["ReflectedApparentTemperature"])
    atm1 = (1 - tau) / e / tau * signal(t_atm)
    window = (1 - irt) / e / tau / irt * signal(m["IRWindowTemperature"])
    atm2 = (1 - tau) / e / tau / irt / tau * signal(t_atm)
    obj = raw.astype(np.float64) / e / tau / irt / tau - atm1 - atm2 - window - refl
    return b / np.log(r1 / (r2 * (obj + o)) + f) - 273.15


def exiftool_and_numpy():
    found = json.loads(subprocess.run(["exiftool", "-j", "-n"] + [f"-{t}" for t in TAGS] + [str(SAMPLE)],
                                      check=True, capture_output=True, text=True).stdout)[0]
    # ExifTool prints some numbers as JSON strings.
    meta = {k: v if k in ("SourceFile", "RawThermalImageType") else float(v) for k, v in found.items()}
    return planck_temperatures(raw_counts_from_exiftool(SAMPLE, meta), meta)


def main():
    print(f"sample: {SAMPLE.name}; build: {BUILD}")
    cpp = cpp_open_and_temperatures()
    python_open_and_temperatures()  # loads the engine
    py = median_seconds(python_open_and_temperatures, 200)
    exif = median_seconds(exiftool_and_numpy, 5)
    print(f"C++ open + temperatures (bench_engine):   {cpp * 1e3:8.2f} ms")
    print(f"Python open + temperatures():             {py * 1e3:8.2f} ms  = {py / cpp:.2f} x C++ (target <= 2)")
    print(f"ExifTool + numpy:                         {exif * 1e3:8.2f} ms  = {exif / py:.0f} x Python (target >= 50)")

    ours = quarn_thermal.open(SAMPLE).temperatures().astype(np.float64)
    print(f"ExifTool + numpy vs module: max |difference| {np.nanmax(np.abs(exiftool_and_numpy() - ours)):.4f} C")

    paths = [SAMPLE] * 32
    one = median_seconds(lambda: quarn_thermal.summarize(paths, workers=1), 3)
    two = median_seconds(lambda: quarn_thermal.summarize(paths, workers=2), 3)
    print(f"summarize() of {len(paths)} files: 1 thread {one * 1e3:.0f} ms, 2 threads {two * 1e3:.0f} ms "
          f"(speed-up {one / two:.2f} on {os.cpu_count()} CPUs)")


if __name__ == "__main__":
    main()
