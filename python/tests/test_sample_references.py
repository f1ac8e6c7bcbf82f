"""Every reference sample against its independent reference temperatures,
for the stored parameters and two changed sets."""
import math

import numpy as np
import pytest

import quarn_thermal
from conftest import load_reference, reference_names

TOLERANCE = 0.01  # degrees Celsius

PARAMETER_SETS = {
    "as_stored": {},
    "emissivity_0.80": {"emissivity": 0.80},
    "distance_10m_humidity_80": {"distance": 10.0, "humidity": 0.80},
}


@pytest.mark.parametrize("name", reference_names())
def test_temperatures_match_the_reference(samples, name):
    reference = load_reference(samples, name)
    for set_name, changes in PARAMETER_SETS.items():
        expected = reference[set_name]
        with quarn_thermal.open(samples / name) as img:
            for parameter, value in changes.items():
                setattr(img.parameters, parameter, value)
            exact = img.temperatures(dtype=np.float64)
            single = img.temperatures()
            stats = img.statistics()
        where = f"{name} / {set_name}"
        assert exact.shape == (reference["height"], reference["width"]), where
        assert np.array_equal(single, exact.astype(np.float32), equal_nan=True), where
        for x, y, value in expected["pixels"]:
            if value is None or math.isnan(value):
                assert math.isnan(exact[y, x]), f"{where} pixel {x},{y}"
            else:
                assert exact[y, x] == pytest.approx(value, abs=TOLERANCE), f"{where} pixel {x},{y}"
        assert int(np.isnan(exact).sum()) == expected["invalid_pixels"] == stats["invalid_pixels"], where
        # The statistics are the engine's matrix, to the last bit.
        assert stats["min"] == np.nanmin(exact) and stats["max"] == np.nanmax(exact), where
        assert stats["min"] == pytest.approx(expected["min"], abs=TOLERANCE), where
        assert stats["max"] == pytest.approx(expected["max"], abs=TOLERANCE), where
        assert stats["avg"] == pytest.approx(expected["mean"], abs=TOLERANCE), where
        assert stats["std_dev"] == pytest.approx(expected["std_dev"], abs=TOLERANCE), where
        assert list(stats["hot_spot"]) == expected["hot_spot"], where
        assert list(stats["cold_spot"]) == expected["cold_spot"], where
