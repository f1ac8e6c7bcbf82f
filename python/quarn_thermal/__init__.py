"""Radiometric thermal images (FLIR radiometric JPEG and FFF) for Python.

The Quarn engine decodes the files and computes the temperatures; this
module hands them to numpy without per-pixel Python work, and releases the
GIL while the engine works, so threads scale.

    import quarn_thermal

    with quarn_thermal.open("IR_2412.jpg") as img:
        t = img.temperatures()            # numpy.float32, (height, width), deg C
        img.parameters.emissivity = 0.9   # recomputes every later read
        print(img.statistics()["max"], img.camera["model"])
        rgba = img.render(palette="iron", span=(20.0, 35.0))

A recording (.seq, .csq), frame by frame:

    with quarn_thermal.open_sequence("run.seq") as seq:
        peaks = [frame.statistics()["max"] for frame in seq]

Many files at once, in threads of this process (a file that cannot be read
gives {"file": path, "error": reason}, as quarn-thermal reports it):

    rows = quarn_thermal.summarize(paths, emissivity=0.95)

and the same function over a Dask cluster (the code stays the same; only
the scheduler's address changes):

    import dask.bag
    from distributed import Client

    client = Client("tcp://scheduler:8786")
    bag = dask.bag.from_sequence(paths, partition_size=50)
    rows = bag.map_partitions(quarn_thermal.summarize, emissivity=0.95).compute()

Errors: FileNotFoundError for a missing file, ThermalError (a RuntimeError
with the engine's `code` and `message`) when the engine cannot read a file
or refuses a value, ValueError for bad arguments and for a closed image.
"""

from __future__ import annotations

import os
from concurrent.futures import ThreadPoolExecutor
from typing import Any, Dict, Iterable, List, Optional, Union

from ._core import (
    DISTRIBUTIONS,
    FUSION_MODES,
    PALETTES,
    Image,
    Parameters,
    Sequence,
    ThermalError,
    open,
    open_sequence,
)

__all__ = [
    "DISTRIBUTIONS",
    "FUSION_MODES",
    "PALETTES",
    "Image",
    "Parameters",
    "Sequence",
    "ThermalError",
    "open",
    "open_sequence",
    "summarize",
]

# Parameters that summarize() may override (Parameters' writable attributes).
_OVERRIDABLE = (
    "distance",
    "emissivity",
    "reflected_temp",
    "humidity",
    "atmospheric_temp",
    "ext_optics_temp",
    "ext_optics_transmission",
)


def _summary(path: str, unit: str, overrides: Dict[str, float]) -> Dict[str, Any]:
    with open(path) as img:
        img.unit = unit
        for name, value in overrides.items():
            setattr(img.parameters, name, value)
        return {
            "file": path,
            "width": img.width,
            "height": img.height,
            "statistics": img.statistics(),
            "camera": img.camera,
            "parameters": img.parameters.as_dict(),
        }


def _failure(path: str, error: Exception) -> Dict[str, Any]:
    """A file that could not be read, with the reason quarn-thermal prints
    for it ("quarn-thermal: FILE: reason")."""
    if isinstance(error, FileNotFoundError):
        reason = "file not found"
    else:
        # The engine's open errors begin with the path; the record says it once.
        reason = str(error).removeprefix(f"Opening {path}: ")
    return {"file": path, "error": " ".join(reason.splitlines())}


def summarize(
    paths: Iterable[Union[str, os.PathLike]],
    unit: str = "C",
    *,
    workers: Optional[int] = None,
    on_error: str = "record",
    **overrides: float,
) -> List[Dict[str, Any]]:
    """Statistics, camera and parameters of many files, in parallel threads.

    Returns one dict per path, in the order given: file, width, height,
    statistics (as Image.statistics()), camera (as Image.camera) and
    parameters (as Parameters.as_dict()), all temperatures in `unit`.
    A file that cannot be read does not stop the others: as quarn-thermal
    reports it, its dict is {"file": path, "error": reason}.

    overrides: thermal parameters applied to every file before reading,
    named as Parameters' attributes (emissivity=0.95, distance=2.0,
    reflected_temp=..., humidity=..., atmospheric_temp=...,
    ext_optics_temp=..., ext_optics_transmission=...); temperatures in `unit`.
    workers: threads to use (default: one per CPU).
    on_error: "record" (the default, as above) or "raise" (the first
    failing file's error propagates). A bad argument (ValueError) always
    raises.

    The function takes a plain list and returns plain dicts, so it runs
    unchanged as a Dask task: bag.map_partitions(summarize, ...).
    """
    unknown = sorted(set(overrides) - set(_OVERRIDABLE))
    if unknown:
        raise TypeError(
            f"summarize() got unknown parameter(s) {', '.join(unknown)}; "
            f"expected {', '.join(_OVERRIDABLE)}"
        )
    if on_error not in ("raise", "record"):
        raise ValueError("on_error is 'raise' or 'record'")
    files = [os.fspath(p) for p in paths]

    def one(path: str) -> Dict[str, Any]:
        if on_error == "raise":
            return _summary(path, unit, overrides)
        try:
            return _summary(path, unit, overrides)
        except (OSError, ThermalError) as error:
            return _failure(path, error)

    if not files:
        return []
    threads = min(len(files), workers or os.cpu_count() or 1)
    if threads == 1:
        return [one(path) for path in files]
    with ThreadPoolExecutor(max_workers=threads) as pool:
        return list(pool.map(one, files))
