"""Recordings frame by frame: frames are Images, valid while the sequence is
open, each keeping its own unit and parameters."""
import faulthandler
import os
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import quarn_thermal
from conftest import load_reference

RECORDINGS = [("sc660_SampleSEQ.seq", 2, (480, 640)), ("t1030sc_SampleCSQ.csq", 8, (768, 1024))]


@pytest.mark.parametrize("name,frames,shape", RECORDINGS)
def test_frames_index_iterate_and_match_the_reference(samples, name, frames, shape):
    reference = load_reference(samples, name)["as_stored"]
    with quarn_thermal.open(samples / name) as still:
        first_frame = still.temperatures(dtype=np.float64)
    with quarn_thermal.open_sequence(samples / name) as seq:
        assert len(seq) == frames and f"{frames} frames" in repr(seq)
        every = [frame.temperatures(dtype=np.float64) for frame in seq]
        assert len(every) == frames and all(t.shape == shape for t in every)
        assert np.array_equal(every[0], first_frame)
        for x, y, value in reference["pixels"]:
            assert every[0][y, x] == pytest.approx(value, abs=0.01)
        assert not np.array_equal(every[0], every[-1])
        assert seq[-1] is seq[frames - 1] and seq[0].frame_index == 0
        # Going back to an earlier frame decodes it again, unchanged.
        assert np.array_equal(seq[0].temperatures(dtype=np.float64), every[0])
        with pytest.raises(IndexError):
            seq[frames]


def test_each_frame_keeps_its_own_unit_and_parameters(samples):
    with quarn_thermal.open_sequence(samples / "t1030sc_SampleCSQ.csq") as seq:
        first, second = seq[0], seq[1]
        plain_second = second.temperatures(dtype=np.float64)
        first.parameters.emissivity = 0.8
        first.unit = "K"
        changed_first = first.temperatures(dtype=np.float64)
        assert np.array_equal(second.temperatures(dtype=np.float64), plain_second)
        assert second.unit == "C" and second.parameters.emissivity == pytest.approx(0.95)
        assert first.unit == "K" and first.parameters.emissivity == pytest.approx(0.8)
        assert np.array_equal(first.temperatures(dtype=np.float64), changed_first)


def test_frames_render_alike_and_save_as_stills(samples, tmp_path):
    with quarn_thermal.open_sequence(samples / "sc660_SampleSEQ.seq") as seq:
        seq[0].render(palette="whitehot", span=(20.0, 30.0))
        second = seq[1].render()
        assert second.shape == (480, 640, 4)
        assert np.array_equal(second, seq[1].render(palette="whitehot", span=(20.0, 30.0)))
        expected = seq[1].temperatures(dtype=np.float64)
        seq[1].save(tmp_path / "frame1.fff")
        with pytest.raises(ValueError, match="refusing"):
            seq[1].save(seq.path)
    with quarn_thermal.open(tmp_path / "frame1.fff") as still:
        np.testing.assert_allclose(still.temperatures(dtype=np.float64), expected, atol=1e-3)


def test_threads_reading_frames_equal_serial(samples):
    with quarn_thermal.open_sequence(samples / "t1030sc_SampleCSQ.csq") as seq:
        serial = [frame.statistics() for frame in seq]
        with ThreadPoolExecutor(max_workers=4) as pool:
            parallel = list(pool.map(lambda i: seq[i].statistics(), list(range(len(seq))) * 2))
    assert parallel == serial * 2


def test_closed_sequence_and_bad_files(samples, tmp_path):
    seq = quarn_thermal.open_sequence(samples / "sc660_SampleSEQ.seq")
    frame = seq[1]
    seq.close()
    seq.close()
    assert seq.closed and frame.closed
    with pytest.raises(ValueError, match="closed"):
        frame.temperatures()
    with pytest.raises(FileNotFoundError):
        quarn_thermal.open_sequence(tmp_path / "missing.seq")
    bad = tmp_path / "bad.seq"
    bad.write_bytes(b"FFF\x00" + b"\x00" * 100)
    with pytest.raises(quarn_thermal.ThermalError):
        quarn_thermal.open_sequence(bad)


def test_closed_length_huge_indexes_and_fifos(samples, tmp_path):
    seq = quarn_thermal.open_sequence(samples / "sc660_SampleSEQ.seq")
    for index in (2**63, -(2**63) - 1, 2**200, 2):
        with pytest.raises(IndexError):
            seq[index]
    with pytest.raises(TypeError):
        seq["1"]
    seq.close()
    with pytest.raises(ValueError, match="closed"):
        len(seq)
    with pytest.raises(ValueError, match="closed"):
        seq[0]
    # A FIFO never gets a writer here: opening it once waited forever.
    fifo = tmp_path / "pipe.seq"
    os.mkfifo(fifo)
    faulthandler.dump_traceback_later(60, exit=True)
    try:
        for opener in (quarn_thermal.open_sequence, quarn_thermal.open):
            with pytest.raises(quarn_thermal.ThermalError, match="not a regular file"):
                opener(fifo)
    finally:
        faulthandler.cancel_dump_traceback_later()
