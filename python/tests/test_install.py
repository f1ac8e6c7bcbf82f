"""The module installed under a prefix of the user's choice finds the engine
installed with it, with no help from the environment."""
import os
import pathlib
import subprocess
import sys

# Opens a file, then names the engine library the process mapped.
_OPEN_AND_NAME_ENGINE = """
import sys
import quarn_thermal
with quarn_thermal.open(sys.argv[1]) as img:
    print(img.width, img.height)
for line in open("/proc/self/maps"):
    if line.rstrip().endswith("/libatlas_c_sdk.so"):
        print(line.split()[-1])
        break
"""


def test_installed_module_loads_the_engine_installed_beside_it(samples, tmp_path):
    build_dir = os.environ["QUARN_BUILD_DIR"]
    cmake = os.environ["QUARN_CMAKE"]
    # Outside the build tree: a module inside it may load the build's engine.
    prefix = tmp_path / "prefix"
    for component in ("engine", "python"):
        subprocess.run(
            [cmake, "--install", build_dir, "--prefix", str(prefix), "--component", component],
            check=True, capture_output=True, text=True,
        )
    env = {k: v for k, v in os.environ.items() if k not in ("ATLAS_C_SDK_DIR", "PYTHONPATH")}
    env["PYTHONPATH"] = str(prefix / "lib" / "python3" / "dist-packages")
    run = subprocess.run(
        [sys.executable, "-c", _OPEN_AND_NAME_ENGINE, str(samples / "sc660_IR_2412.jpg")],
        env=env, cwd=tmp_path, capture_output=True, text=True,
    )
    assert run.returncode == 0, run.stderr
    size, engine = run.stdout.splitlines()
    assert size == "640 480"
    assert pathlib.Path(engine).resolve().is_relative_to(prefix.resolve()), engine
