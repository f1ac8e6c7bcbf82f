"""Bad files, bad arguments and closed images become the right exceptions."""
import errno

import pytest

import quarn_thermal


def test_missing_file_and_folder_are_os_errors(tmp_path):
    missing = tmp_path / "nothing here.jpg"
    with pytest.raises(FileNotFoundError) as caught:
        quarn_thermal.open(missing)
    assert caught.value.errno == errno.ENOENT and caught.value.filename == str(missing)
    with pytest.raises(IsADirectoryError):
        quarn_thermal.open(tmp_path)


@pytest.mark.parametrize(
    "content",
    [
        b"",
        b"not an image at all",
        b"\xff\xd8\xff\xe0" + b"\x00" * 64,  # a JPEG start with no thermal data
        b"FFF\x00" + b"\xff" * 200,  # an FFF magic over garbage
    ],
    ids=["empty", "text", "plain-jpeg-start", "fff-garbage"],
)
def test_unreadable_files_raise_thermal_error_with_the_engines_code(tmp_path, content):
    path = tmp_path / "bad.jpg"
    path.write_bytes(content)
    with pytest.raises(quarn_thermal.ThermalError) as caught:
        quarn_thermal.open(path)
    error = caught.value
    assert isinstance(error, RuntimeError)
    assert error.code > 0
    assert error.message == str(error) and str(path) in error.message


def test_cut_and_placeholder_samples_raise_thermal_error(samples, tmp_path):
    cut = tmp_path / "cut.jpg"
    cut.write_bytes((samples / "sc660_IR_2412.jpg").read_bytes()[:300_000])
    for path in (cut, samples / "i7_exiftool_stripped.jpg"):
        with pytest.raises(quarn_thermal.ThermalError):
            quarn_thermal.open(path).temperatures()


def test_a_closed_image_refuses_work_and_closes_twice(samples):
    img = quarn_thermal.open(samples / "a320_file-20171218-161159.jpg")
    parameters = img.parameters
    with img:
        assert not img.closed
    assert img.closed and "closed" in repr(img)
    img.close()
    for use in (img.temperatures, img.raw, img.statistics, lambda: img.width, lambda: parameters.emissivity):
        with pytest.raises(ValueError, match="closed image"):
            use()


def test_bad_render_and_save_arguments_are_value_errors(samples, tmp_path):
    with quarn_thermal.open(samples / "a320_file-20171218-161159.jpg") as img:
        with pytest.raises(ValueError, match="unknown palette 'sunset'.*iron"):
            img.render(palette="sunset")
        with pytest.raises(ValueError, match="unknown colour distribution"):
            img.render(distribution="gamma")
        with pytest.raises(ValueError, match="unknown palette"):
            img.render(palette="sunset")
        with pytest.raises(ValueError, match="unknown fusion mode"):
            img.render(fusion="overlay")
        for span in ((30.0, 20.0), (float("nan"), 1.0), "manual"):
            with pytest.raises(ValueError):
                img.render(span=span)
        with pytest.raises(TypeError):
            img.render(span=("a", "b"))
        with pytest.raises(ValueError, match="unknown file format"):
            img.save(tmp_path / "out.png", format="png")
