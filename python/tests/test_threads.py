"""Threads in parallel give the same results as one thread after another."""
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import quarn_thermal

FILES = [
    "sc660_IR_2412.jpg",
    "t640_FLIR_T640.jpg",  # PNG raw, visual photo
    "e54_FLIR0002_jpegls.jpg",  # JPEG-LS raw
    "duopror_frame_000000.fff",
    "a320_file-20171218-161159.jpg",
]


def work(path):
    with quarn_thermal.open(path) as img:
        img.parameters.emissivity = 0.9
        return img.temperatures(dtype=np.float64), img.render(palette="iron"), img.statistics()


def test_many_images_in_threads_equal_serial(samples):
    paths = [samples / name for name in FILES] * 4
    serial = [work(p) for p in paths]
    with ThreadPoolExecutor(max_workers=8) as pool:
        parallel = list(pool.map(work, paths))
    for (t1, r1, s1), (t2, r2, s2) in zip(serial, parallel):
        assert np.array_equal(t1, t2) and np.array_equal(r1, r2) and s1 == s2


def test_one_image_shared_by_threads_takes_turns(samples):
    with quarn_thermal.open(samples / "t640_FLIR_T640.jpg") as img:
        expected = (img.temperatures("K"), img.render(span=(20.0, 60.0)))

        def mixed(i):
            # Unit and span changes of one thread never leak into another's result.
            if i % 2:
                return "t", img.temperatures("K")
            return "r", img.render(span=(20.0, 60.0), unit="C")

        with ThreadPoolExecutor(max_workers=6) as pool:
            for kind, result in pool.map(mixed, range(24)):
                assert np.array_equal(result, expected[0] if kind == "t" else expected[1])
