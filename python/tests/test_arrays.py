"""Arrays from an image: dtype, shape, ownership, units and raw counts."""
import gc

import numpy as np
import pytest

import quarn_thermal

SAMPLE = "sc660_IR_2412.jpg"  # 640 x 480, no pixel outside the calibration


def test_temperatures_are_owned_float32_rows_by_columns(samples):
    img = quarn_thermal.open(samples / SAMPLE)
    single = img.temperatures()
    double = img.temperatures(dtype=np.float64)
    assert (single.dtype, single.shape) == (np.float32, (480, 640))
    assert (double.dtype, double.shape) == (np.float64, (480, 640))
    assert single.flags.c_contiguous and single.flags.writeable and double.flags.writeable
    # The single-precision array is the engine's matrix rounded, nothing else.
    assert np.array_equal(single, double.astype(np.float32))
    expected = double.copy()
    img.close()
    del img
    gc.collect()
    # Both stay valid (and unchanged) after the image is gone.
    assert np.array_equal(double, expected)
    assert np.array_equal(single, expected.astype(np.float32))


def test_each_call_gives_an_independent_array(samples):
    with quarn_thermal.open(samples / SAMPLE) as img:
        first = img.temperatures()
        first[:] = 0
        assert img.temperatures().min() > 20


def test_units_per_call_leave_the_image_unit_alone(samples):
    with quarn_thermal.open(samples / SAMPLE) as img:
        celsius = img.temperatures(dtype=np.float64)
        assert img.unit == "C"
        np.testing.assert_allclose(img.temperatures("K", dtype=np.float64), celsius + 273.15, atol=1e-9)
        np.testing.assert_allclose(img.temperatures("f", dtype=np.float64), celsius * 1.8 + 32, atol=1e-9)
        assert img.unit == "C"
        img.unit = "F"
        assert img.statistics()["max"] == pytest.approx(celsius.max() * 1.8 + 32)
        assert img.parameters.reflected_temp == pytest.approx(20.0 * 1.8 + 32, abs=0.01)
        with pytest.raises(ValueError, match="unknown temperature unit 'X'"):
            img.temperatures("X")
        with pytest.raises(ValueError, match="float32 or numpy.float64"):
            img.temperatures(dtype=np.int32)


def test_raw_counts_are_uint16_in_the_same_layout_as_temperatures(samples):
    with quarn_thermal.open(samples / SAMPLE) as img:
        raw = img.raw()
        temps = img.temperatures(dtype=np.float64)
    assert (raw.dtype, raw.shape) == (np.uint16, (480, 640))
    # Temperature rises with signal: the hottest and coldest pixels coincide.
    assert np.unravel_index(raw.argmax(), raw.shape) == np.unravel_index(temps.argmax(), temps.shape)
    assert np.unravel_index(raw.argmin(), raw.shape) == np.unravel_index(temps.argmin(), temps.shape)


def test_assigning_a_parameter_recomputes_temperatures(samples):
    with quarn_thermal.open(samples / SAMPLE) as img:
        before = img.temperatures(dtype=np.float64)
        img.parameters.emissivity = 0.5
        assert img.parameters.emissivity == pytest.approx(0.5)
        after = img.temperatures(dtype=np.float64)
        # Lower emissivity: objects warmer than the reflected 20 C read hotter.
        warm = before > 21
        assert (after[warm] > before[warm]).all()
        assert img.statistics()["max"] == pytest.approx(after.max())
        with pytest.raises(AttributeError):
            img.parameters.atmospheric_transmission = 0.5
        with pytest.raises(AttributeError):
            img.parameters.emisivity = 0.9  # a typo never passes silently
