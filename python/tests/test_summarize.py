"""summarize(): the batch helper, in threads and over a Dask cluster, and its
agreement with the quarn-thermal tool."""
import json
import subprocess

import pytest

import quarn_thermal

FILES = [
    "sc660_IR_2412.jpg",
    "a320_file-20171218-161159.jpg",
    "e40_FLIR_E40_tiff.jpg",
    "t640_FLIR_T640.jpg",
    "xt2_DJI_XT2.jpg",
    "t420_frame_000000_le.fff",
]


def agree(ours, tools):
    """Equal, except that the tool prints a value the camera stores as a
    32-bit float with that float's shortest digits (-40 for -40.0000061),
    also after a unit conversion."""
    if isinstance(ours, dict) and isinstance(tools, dict):
        return ours.keys() == tools.keys() and all(agree(ours[k], tools[k]) for k in ours)
    if isinstance(ours, list) and isinstance(tools, list):
        return len(ours) == len(tools) and all(agree(a, b) for a, b in zip(ours, tools))
    if isinstance(ours, float) or isinstance(tools, float):
        return ours == pytest.approx(tools, rel=1e-5, abs=1e-4)
    return ours == tools


def test_summaries_equal_what_the_tool_reports(samples, tool):
    paths = [str(samples / name) for name in FILES]
    overrides = {"emissivity": 0.9, "distance": 3.0, "reflected_temp": 70.0}
    rows = quarn_thermal.summarize(paths, unit="F", **overrides)
    assert [row["file"] for row in rows] == paths
    for row in rows:
        out = subprocess.run(
            [tool, "info", "--unit", "F", "--emissivity", "0.9", "--distance", "3", "--reflected", "70", row["file"]],
            check=True, capture_output=True, text=True,
        ).stdout
        info = json.loads(out)
        as_json = json.loads(json.dumps(row))  # tuples become lists, as in the tool's JSON
        for key in ("width", "height", "statistics", "camera", "parameters"):
            assert agree(as_json[key], info[key]), f"{row['file']}: {key}: {as_json[key]} != {info[key]}"
        with quarn_thermal.open(row["file"]) as img:
            img.unit = "F"
            for name, value in overrides.items():
                setattr(img.parameters, name, value)
            assert agree(json.loads(json.dumps(img.measurements())), info["measurements"])


def test_failing_files_give_the_reasons_the_tool_prints_and_do_not_stop_the_others(samples, tmp_path, tool):
    with pytest.raises(TypeError, match="emisivity"):
        quarn_thermal.summarize([samples / FILES[0]], emisivity=0.9)
    broken = tmp_path / "broken.jpg"
    broken.write_bytes(b"not thermal")
    bad = [str(broken), str(tmp_path / "missing.jpg"), str(samples / "i7_exiftool_stripped.jpg")]
    good = [str(samples / FILES[0]), str(samples / FILES[1])]
    paths = [good[0], *bad, good[1]]
    # The tool reports each failed file as "quarn-thermal: FILE: reason".
    run = subprocess.run([tool, "info", *paths], capture_output=True, text=True)
    assert run.returncode == 1
    printed = {}
    for line in run.stderr.splitlines():
        for path in bad:
            if line.startswith(f"quarn-thermal: {path}: "):
                printed[path] = line.removeprefix(f"quarn-thermal: {path}: ")
    assert printed.keys() == set(bad), run.stderr

    rows = quarn_thermal.summarize(paths, workers=2)
    assert [row["file"] for row in rows] == paths
    assert [row for row in rows if "error" in row] == [{"file": path, "error": printed[path]} for path in bad]
    for row in (rows[0], rows[-1]):
        assert "error" not in row and "statistics" in row

    with pytest.raises(quarn_thermal.ThermalError):
        quarn_thermal.summarize(paths, on_error="raise")
    assert quarn_thermal.summarize([]) == []


def test_dask_bag_on_two_worker_processes_equals_one_process(samples, tmp_path):
    import dask.bag
    from distributed import Client, LocalCluster

    paths = [str(samples / name) for name in FILES]
    local = quarn_thermal.summarize(paths, emissivity=0.95)
    with LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
        dashboard_address=None, local_directory=str(tmp_path),
    ) as cluster, Client(cluster) as client:
        bag = dask.bag.from_sequence(paths, npartitions=3)
        distributed = bag.map_partitions(quarn_thermal.summarize, emissivity=0.95).compute()
        workers = client.run(lambda: __import__("os").getpid())
    assert len(set(workers.values())) == 2
    assert distributed == local


def test_example_script_lists_the_hottest_files_first(samples, tmp_path):
    import os
    import pathlib
    import sys

    script = pathlib.Path(__file__).resolve().parents[1] / "examples" / "survey_hotspots.py"
    run = subprocess.run([sys.executable, str(script), str(samples)], cwd=tmp_path, capture_output=True, text=True,
                         env=dict(os.environ))
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert "c5_FLIR0356.jpg" in lines[0] and "i7_exiftool_stripped.jpg" in run.stderr
    assert (tmp_path / "hottest_temperatures.npy").is_file()
