"""Shared fixtures of the quarn_thermal tests, and the skip policy.

A test may skip only when something outside the project is absent (the
samples folder, a tool); its reason must begin with one of the reasons that
scripts/check_skips.py allows. Any other skip fails the run. A file whose
every test skipped exits 77, which CTest reports as a skip, with each reason
printed the way check_skips.py reads GoogleTest's.
"""
import importlib.util
import json
import os
import pathlib

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("QUARN_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
SKIPPED_EXIT = 77


def _allowed_reasons():
    spec = importlib.util.spec_from_file_location("check_skips", SOURCE_DIR / "scripts" / "check_skips.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.ALLOWED_REASONS


ALLOWED_REASONS = _allowed_reasons()


def samples_dir() -> pathlib.Path:
    return pathlib.Path(os.environ.get("QUARN_SAMPLES_DIR", SOURCE_DIR.parent / "shared" / "samples"))


@pytest.fixture(scope="session")
def samples() -> pathlib.Path:
    folder = samples_dir()
    if not (folder / "MANIFEST.md").is_file():
        pytest.skip(f"samples folder missing: {folder}")
    return folder


def reference_names():
    """Samples with reference temperatures (empty without the samples folder)."""
    folder = samples_dir() / "reference"
    if not folder.is_dir():
        return ["(samples folder missing)"]
    return sorted(p.name[: -len(".ref.json")] for p in folder.glob("*.ref.json"))


def load_reference(samples: pathlib.Path, name: str) -> dict:
    return json.loads((samples / "reference" / f"{name}.ref.json").read_text())


@pytest.fixture(scope="session")
def tool() -> str:
    """The quarn-thermal tool of this build (built with the module, never absent)."""
    path = os.environ.get("QUARN_TOOL_PATH", "")
    assert path and os.access(path, os.X_OK), f"quarn-thermal not built: QUARN_TOOL_PATH={path!r}"
    return path


# ---- skip policy ---------------------------------------------------------

_outcomes = {"passed": 0, "failed": 0, "skipped": []}


def pytest_runtest_logreport(report):
    if report.skipped and report.when in ("setup", "call"):
        path, line, reason = report.longrepr if isinstance(report.longrepr, tuple) else ("?", 0, str(report.longrepr))
        _outcomes["skipped"].append((report.nodeid, path, line, reason.removeprefix("Skipped: ")))
    elif report.when == "call":
        _outcomes["passed" if report.passed else "failed"] += 1
    elif report.failed:
        _outcomes["failed"] += 1


def pytest_sessionfinish(session, exitstatus):
    skipped = _outcomes["skipped"]
    if not skipped:
        return
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    refused = [s for s in skipped if not s[3].startswith(ALLOWED_REASONS)]
    for nodeid, path, line, reason in skipped:
        reporter.write_line(f"{nodeid} {path}:{line}: Skipped\n{reason}\n[  SKIPPED ]")
    if refused:
        reporter.write_line(f"{len(refused)} test(s) skipped for a reason not allowed: {ALLOWED_REASONS}")
        session.exitstatus = 1
    elif exitstatus == 0 and _outcomes["passed"] == 0 and _outcomes["failed"] == 0:
        session.exitstatus = SKIPPED_EXIT
