#!/usr/bin/env python3
"""The include-order check on small fake trees."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "check_include_order.py"


def run_on(files):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
        return result.returncode, result.stderr


class IncludeOrder(unittest.TestCase):
    def test_each_rule_on_one_include(self):
        cases = [
            # (file, its include, fails); a failure names the file and line
            ("engine/src/render/a.cpp", "core/image_data.h", False),
            ("engine/src/render/a.cpp", "render/b.h", False),
            ("engine/src/core/a.cpp", "render/palette.h", True),
            ("engine/src/base/a.h", "api/api_guard.h", True),
            ("engine/src/api/a.cpp", "atlas_c_sdk.h", False),
            ("engine/src/camera_api/a.cpp", "atlas_c_sdk.h", False),
            ("engine/src/stream/a.cpp", "atlas_c_sdk.h", True),
            ("engine/src/api/a.cpp", "stream/live_stream.h", True),
            ("engine/src/stream/a.cpp", "live/frame_sink.h", False),
            ("engine/forwarding/a.cpp", "camera_api/camera_object.h", False),
            ("engine/camera_module/a.cpp", "atlas_c_sdk.h", False),
            ("engine/camera_module/a.cpp", "flir_sdk/sdk_loader.h", True),
            ("engine/src/measure/a.h", "atlas_c_sdk.h", True),
            ("engine/src/isotherm/isotherm_fill.h", "atlas_c_sdk.h", True),
            ("engine/src/image/view_renderer.cpp", "atlas_c_sdk_functions.h", True),
            ("engine/src/novel/a.cpp", "base/engine_error.h", True),
            ("engine/src/io/a.cpp", "../api/x.h", True),
            ("engine/src/api/a.cpp", "flir_sdk/sdk_loader.h", True),
            ("engine/src/io/a.cpp", "format_core/byte_view.h", False),
            ("format/core/a.cpp", "format_core/byte_view.h", False),
            ("format/core/a.cpp", "fff_parser/fff_parser.h", True),
            ("format/core/a.cpp", "base/engine_error.h", True),
            ("format/core/a.cpp", "rules/shape_coverage.h", True),
            ("format/rules/a.cpp", "format_core/byte_view.h", False),
            ("format/rules/a.cpp", "flir_sdk/thermal_image.h", True),
            ("engine/src/measure/a.cpp", "rules/shape_coverage.h", False),
            ("src/flir_sdk/a.cpp", "rules/shape_coverage.h", False),
            ("engine/src/api/a.cpp", "thermal_viewer/main_window.h", True),
            ("src/fff_parser/a.cpp", "fff_parser/fff_parser.h", False),
            ("src/fff_parser/a.cpp", "flir_sdk/thermal_image.h", True),
            ("src/i18n/a.cpp", "atlas_c_sdk.h", True),
            ("src/i18n/a.cpp", "core/image_data.h", True),
            ("src/flir_sdk/a.cpp", "atlas_c_sdk.h", False),
            ("src/flir_sdk/a.cpp", "fff_parser/fff_parser.h", False),
            ("src/flir_sdk/a.cpp", "render/palette.h", True),
            ("tests/flir_sdk/a_test.cpp", "tools/report.h", True),
            ("python/module.cpp", "../thermal_viewer/theme.h", True),
            ("thermal_viewer/a.cpp", "thermal_viewer/b.h", False),
        ]
        for path, target, fails in cases:
            with self.subTest(path=path, include=target):
                code, report = run_on({path: f'#include <vector>\n#include "{target}"\n'})
                self.assertEqual(code, 1 if fails else 0, report)
                if fails:
                    self.assertIn(f"{path}:2:" if "novel" not in path else "engine/src/novel/:", report)

    def test_the_project_itself_passes(self):
        result = subprocess.run([sys.executable, str(SCRIPT)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
