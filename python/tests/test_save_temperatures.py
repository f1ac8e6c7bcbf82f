"""Image.save_temperatures writes the temperature TIFF of `quarn-thermal temps --format tiff`."""
import subprocess

import numpy as np
import pytest

import quarn_thermal


@pytest.mark.parametrize(
    "name, unit, emissivity",
    [("xt2_DJI_XT2.jpg", None, None), ("flirone_flir_example.jpg", "F", None), ("b60_FLIR_B60.jpg", None, 0.5)],
)
def test_the_same_file_as_the_command_line(samples, tool, tmp_path, name, unit, emissivity):
    source = samples / name
    args = [tool, "temps", str(source), "--format", "tiff", "-o", str(tmp_path / "tool.tif")]
    if unit:
        args += ["--unit", unit]
    if emissivity:
        args += ["--emissivity", str(emissivity)]
    subprocess.run(args, check=True)
    with quarn_thermal.open(source) as img:
        if emissivity:
            img.parameters.emissivity = emissivity
        img.save_temperatures(tmp_path / "python.tif", unit=unit)
        temps = img.temperatures(unit=unit)
    assert (tmp_path / "python.tif").read_bytes() == (tmp_path / "tool.tif").read_bytes()
    try:
        from osgeo import gdal
    except ImportError:
        return  # the bytes equal the tool's, which GDAL reads in the C++ tests
    gdal.UseExceptions()
    dataset = gdal.Open(str(tmp_path / "python.tif"))  # held: a band outliving it crashes GDAL 3.6
    read = np.frombuffer(dataset.GetRasterBand(1).ReadRaster(), dtype=np.float32).reshape(temps.shape)
    assert np.array_equal(np.isnan(read), np.isnan(temps))
    assert np.array_equal(read[~np.isnan(read)], temps[~np.isnan(temps)])


def test_refuses_to_write_over_its_image_and_reports_a_failed_write(samples, tmp_path):
    copy = tmp_path / "copy.jpg"
    copy.write_bytes((samples / "e40_FLIR8565.jpg").read_bytes())
    with quarn_thermal.open(copy) as img:
        with pytest.raises(ValueError, match="refusing"):
            img.save_temperatures(copy)
        with pytest.raises(OSError):
            img.save_temperatures(tmp_path / "no" / "such" / "folder" / "t.tif")
    assert copy.read_bytes() == (samples / "e40_FLIR8565.jpg").read_bytes()
