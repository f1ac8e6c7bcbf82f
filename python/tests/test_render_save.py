"""Rendering to RGBA arrays, measurements, and saving with changed settings."""
import numpy as np
import pytest

import quarn_thermal


def test_render_gives_rgba_rows_and_follows_palette_and_span(samples):
    with quarn_thermal.open(samples / "sc660_IR_2412.jpg") as img:
        stored = img.render()
        assert (stored.dtype, stored.shape) == (np.uint8, (480, 640, 4))
        assert (stored[..., 3] == 255).all()
        grey = img.render(palette="whitehot")
        channels = grey[..., :3].astype(int)
        assert (channels.max(axis=2) - channels.min(axis=2) <= 1).all()  # grey levels
        # A span below every temperature paints everything in the hottest colour.
        saturated = img.render(span=(0.0, 1.0))
        assert (saturated == saturated[0, 0]).all()
        assert not np.array_equal(img.render(span="auto"), saturated)
        # Settings stay with the image.
        assert np.array_equal(img.render(), img.render(palette="whitehot"))


def test_fusion_with_the_visual_photo(samples):
    with quarn_thermal.open(samples / "e40_FLIR8565.jpg") as img:
        thermal = img.render(fusion="thermal")
        msx = img.render(fusion="msx")
    assert thermal.shape == (120, 160, 4)
    assert msx.ndim == 3 and msx.shape[2] == 4 and not np.array_equal(msx[:120, :160], thermal)
    with quarn_thermal.open(samples / "sc660_IR_2412.jpg") as img:
        with pytest.raises(quarn_thermal.ThermalError):
            img.render(fusion="msx")  # no visual photo in this file


def test_measurements_carry_the_tools_keys(samples):
    with quarn_thermal.open(samples / "sc660_IR_2412.jpg") as img:
        box = img.measurements()[0]
        temps = img.temperatures(dtype=np.float64)
    assert (box["mtype"], box["position"], box["size"]) == ("rectangle", (210, 157), (219, 166))
    x, y, w, h = 210, 157, 219, 166
    assert box["max_temp"] == temps[y : y + h, x : x + w].max()
    assert box["has_max_marker"] and len(box["max_marker_pos"]) == 2
    with quarn_thermal.open(samples / "a320_file-20171218-161159.jpg") as img:
        spot = img.measurements("K")[0]
        temps = img.temperatures("K", dtype=np.float64)
    assert spot["mtype"] == "spot" and spot["value"] == temps[120, 160] and "size" not in spot


@pytest.mark.parametrize("suffix,fmt", [(".jpg", None), (".fff", None), (".bin", "fff")])
def test_saved_file_keeps_changed_parameters_and_temperatures(samples, tmp_path, suffix, fmt):
    target = tmp_path / f"saved{suffix}"
    with quarn_thermal.open(samples / "e40_FLIR_E40_tiff.jpg") as img:
        img.parameters.emissivity = 0.8
        img.render(palette="rainbow")
        expected = img.temperatures(dtype=np.float64)
        img.save(target, format=fmt)
    with quarn_thermal.open(target) as again:
        assert again.parameters.emissivity == pytest.approx(0.8)
        np.testing.assert_allclose(again.temperatures(dtype=np.float64), expected, atol=1e-3)
    head = target.read_bytes()[:4]
    assert head[:2] == b"\xff\xd8" if suffix == ".jpg" else head == b"FFF\x00"


def test_save_refuses_to_lose_parts_of_the_opened_file(samples, tmp_path):
    for name, target_name, fmt in [
        ("sc660_SampleSEQ.seq", "copy.seq", None),  # a recording of two frames
        ("sc660_IR_2412.jpg", "copy.jpg", "fff"),  # a JPEG replaced by a bare FFF
    ]:
        copy = tmp_path / target_name
        copy.write_bytes((samples / name).read_bytes())
        before = copy.read_bytes()
        with quarn_thermal.open(copy) as img:
            with pytest.raises(ValueError, match="refusing"):
                img.save(copy, format=fmt)
        assert copy.read_bytes() == before
    # A still saved over itself in its own format is fine.
    copy = tmp_path / "still.jpg"
    copy.write_bytes((samples / "a320_file-20171218-161159.jpg").read_bytes())
    with quarn_thermal.open(copy) as img:
        img.parameters.emissivity = 0.7
        img.save(copy)
    with quarn_thermal.open(copy) as img:
        assert img.parameters.emissivity == pytest.approx(0.7)
