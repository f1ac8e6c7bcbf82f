"""Image.info() is the quarn-thermal tool's info document: the same dict
json.loads makes of `quarn-thermal info`, for every kind of container."""
import json
import subprocess

import quarn_thermal

FILES = [
    "sc660_IR_2412.jpg",
    "a320_file-20171218-161159.jpg",
    "e40_FLIR_E40_tiff.jpg",
    "t640_FLIR_T640.jpg",
    "xt2_DJI_XT2.jpg",
    "t420_frame_000000_le.fff",
    "duopror_frame_000000.fff",
    "sc660_SampleSEQ.seq",
    "t1030sc_SampleCSQ.csq",
]


def tool_info(tool, *args):
    out = subprocess.run([tool, "info", *args], capture_output=True, text=True, check=False)
    assert out.returncode in (0, 1), out.stderr
    return json.loads(out.stdout)


def test_info_equals_the_tools_document(samples, tool):
    for name in FILES:
        path = str(samples / name)
        with quarn_thermal.open(path) as image:
            assert image.info() == tool_info(tool, path), name


def test_a_frames_info_describes_it_in_its_recording(samples, tool):
    path = str(samples / "t1030sc_SampleCSQ.csq")
    with quarn_thermal.open_sequence(path) as sequence:
        assert sequence[3].info() == tool_info(tool, path, "--frame", "3")
