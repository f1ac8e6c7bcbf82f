#!/usr/bin/env python3
"""Fails when an #include points against the layer order of the code.

The order is the one docs/ARCHITECTURE.md describes:
  * format/core, under everything, includes only itself; format/rules, the
    rules both sides of the engine boundary share, only itself and the core;
  * engine/src folders, bottom first: a folder includes only itself, the
    folders before it and the format core; only the interface folders (api/,
    and camera_api/ of the camera module) see the C interface's header; the
    glue of the two shared libraries (engine/forwarding, engine/camera_module)
    sits above every folder;
  * the engine never includes the other libraries in src/ or the front ends;
  * src/fff_parser and src/i18n never include src/flir_sdk or the engine;
    src/outputs (files the tool and Python write alike) only the access
    layer and what is below it;
  * nothing outside thermal_viewer/ and tools/ includes them.

Usage: check_include_order.py [ROOT]   (ROOT defaults to the repository)
"""

import re
import sys
from pathlib import Path

# Bottom first. A new folder must be placed here before it can be used.
ENGINE_ORDER = [
    "base",
    "io",
    "container",
    "radiometry",
    "records",
    "core",
    "render",
    "measure",
    "isotherm",
    "image",
    "sequence",
    "save",
    "live",
    "api",
    # The camera module (libatlas_c_sdk_cameras.so) from here on.
    "camera",
    "stream",
    "emulator",
    "discovery",
    "camera_api",
]

C_INTERFACE_HEADERS = {"atlas_c_sdk.h", "atlas_c_sdk_functions.h"}
C_INTERFACE_FOLDERS = {"api", "camera_api"}
# Beside engine/src: what only the shared libraries hold, above every folder.
ENGINE_GLUE = ("engine/forwarding", "engine/camera_module")

# The libraries in src/ and the front ends, by the first component of an
# include path, and the roots each may include from besides its own.
TOP_LAYERS = {
    "format/core": {"format_core"},
    "format/rules": {"rules", "format_core"},
    "src/fff_parser": {"fff_parser", "format_core"},
    "src/i18n": {"i18n", "format_core"},
    "src/flir_sdk": {"flir_sdk", "fff_parser", "i18n", "format_core", "rules"},
    "src/outputs": {"outputs", "flir_sdk", "fff_parser", "i18n", "format_core", "rules"},
}
FRONT_ENDS = ("thermal_viewer", "tools")
LIBRARY_ROOTS = {"format_core", "rules", "fff_parser", "i18n", "flir_sdk", "outputs"}
BELOW_ENGINE = {"format_core", "rules"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def includes(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for match in INCLUDE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        yield line, match.group(1)


def sources(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def check_engine_file(path, rel, folder, rank, problems):
    """`folder` is the file's engine/src folder, or None for the glue."""
    for line, target in includes(path):
        first = target.split("/", 1)[0]
        if ".." in target.split("/"):
            problems.append(f"{rel}:{line}: relative include \"{target}\"")
        elif target in C_INTERFACE_HEADERS:
            if folder is not None and folder not in C_INTERFACE_FOLDERS:
                problems.append(f"{rel}:{line}: only api/ and camera_api/ include \"{target}\"")
        elif first in rank and "/" in target:
            if folder is not None and rank[first] > rank[folder]:
                problems.append(f"{rel}:{line}: {folder}/ includes \"{target}\" from a folder above it")
        elif (first in LIBRARY_ROOTS - BELOW_ENGINE or first in FRONT_ENDS) and "/" in target:
            problems.append(f"{rel}:{line}: the engine includes \"{target}\"")


def check_engine(root, problems):
    engine_src = root / "engine" / "src"
    rank = {name: i for i, name in enumerate(ENGINE_ORDER)}
    for folder in sorted(p for p in engine_src.iterdir() if p.is_dir()) if engine_src.is_dir() else []:
        if folder.name not in rank:
            problems.append(f"engine/src/{folder.name}/: folder is not in the documented order")
            continue
        for path in sources(folder):
            check_engine_file(path, path.relative_to(root).as_posix(), folder.name, rank, problems)
    for glue in ENGINE_GLUE:
        for path in sources(root / glue):
            check_engine_file(path, path.relative_to(root).as_posix(), None, rank, problems)


def check_top_layers(root, problems):
    engine_roots = set(ENGINE_ORDER) | C_INTERFACE_HEADERS
    for folder, allowed in TOP_LAYERS.items():
        for path in sources(root / folder):
            rel = path.relative_to(root).as_posix()
            for line, target in includes(path):
                first = target.split("/", 1)[0]
                if "/" in target and first in LIBRARY_ROOTS | set(FRONT_ENDS) and first not in allowed:
                    problems.append(f"{rel}:{line}: {folder} includes \"{target}\"")
                elif folder != "src/flir_sdk" and (target in engine_roots or ("/" in target and first in engine_roots)):
                    problems.append(f"{rel}:{line}: {folder} includes the engine's \"{target}\"")
                elif folder == "src/flir_sdk" and "/" in target and first in ENGINE_ORDER:
                    problems.append(f"{rel}:{line}: {folder} includes the engine's internal \"{target}\"")


def check_front_ends(root, problems):
    tops = [p for p in sorted(root.iterdir()) if p.is_dir() and not p.name.startswith((".", "build"))]
    for path in (s for top in tops if top.name not in FRONT_ENDS for s in sources(top)):
        rel_parts = path.relative_to(root).parts
        rel = "/".join(rel_parts)
        for line, target in includes(path):
            parts = target.split("/")
            if parts[0] in FRONT_ENDS and len(parts) > 1:
                problems.append(f"{rel}:{line}: includes \"{target}\" from a front end")
            elif ".." in parts and any(p in FRONT_ENDS for p in parts):
                problems.append(f"{rel}:{line}: includes \"{target}\" from a front end")


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    problems = []
    check_engine(root, problems)
    check_top_layers(root, problems)
    check_front_ends(root, problems)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"include order: {len(problems)} problem(s); see docs/ARCHITECTURE.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
