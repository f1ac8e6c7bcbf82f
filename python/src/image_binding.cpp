/*
 * Binds ImageHandle to Python as the class Image and adds the module function open(). Calls go
 * from Python through these bindings to the free functions of image_api.h or to small lambdas, and
 * from there into ImageHandle::run, which drops the GIL, takes the lock and hands over the engine
 * image. No constructor is bound, so Python code gets its images from functions such as open().
 * After close(), whatever goes through run raises ValueError, while path, frame_index and closed
 * still answer.
 */
#include "image_binding.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "image_api.h"
#include "parameters_view.h"

namespace quarn_python {

// Runs once while the module is set up. The default of the dtype argument is evaluated here and
// not per call, so registration imports numpy and fails if numpy cannot be imported. The bindings
// carry no call guard that releases the GIL, and must not get one: the bound functions read Python
// arguments and build Python results with the GIL held, and run releases it itself, which a thread
// may do only while holding it.
void register_image(py::module_& m) {
  // The shared_ptr holder lets C++ share ownership with the Python object. The parameters property
  // relies on it: the view it returns holds its own pointer, so `p = open(f).parameters` keeps
  // working after the Image object itself is gone. __enter__ hands back the same handle for the
  // same reason, so `with` binds the very image that __exit__ closes. __exit__ returns nothing,
  // which lets an exception from the body of the `with` carry on.
  py::class_<ImageHandle, std::shared_ptr<ImageHandle>>(
      m, "Image", R"(One opened radiometric image (radiometric JPEG or FFF).

Made by quarn_thermal.open(). Use it as a context manager, or call close(),
to free the engine's memory at once. Temperatures are in the image's unit
(Image.unit, "C" unless changed) unless a call names another. Every array
it returns is a new array the caller owns: it stays valid after the image
is closed.

Methods may be called from several threads; the engine works without the
GIL, and calls on one image take turns.)")
      .def_property_readonly("path", &ImageHandle::path, "The path the image was opened from.")
      .def_property_readonly(
          "width", [](ImageHandle& h) { return h.run([](flir_sdk::ThermalImage& i) { return i.width(); }); },
          "Thermal image width in pixels (columns).")
      .def_property_readonly(
          "height",
          [](ImageHandle& h) { return h.run([](flir_sdk::ThermalImage& i) { return i.height(); }); },
          "Thermal image height in pixels (rows).")
      .def_property("unit", &unit_of, &set_unit,
                    "Temperature unit of every read and of the temperature parameters: 'C', 'F' or 'K'.")
      .def("temperatures", &temperatures, py::arg("unit") = py::none(), py::kw_only(),
           py::arg("dtype") = py::module_::import("numpy").attr("float32"),
           R"(All temperatures as a (height, width) array, row by row.

unit: 'C', 'F' or 'K'; default the image's unit.
dtype: numpy.float32 (default: the engine's values rounded to single
precision) or numpy.float64 (the engine's values exactly, handed over
without a copy). Pixels without a temperature (signal below the
camera's calibration) are NaN.)")
      .def("raw", &raw_counts, "The detector's raw counts as a (height, width) numpy.uint16 array.")
      .def("statistics", &statistics, py::arg("unit") = py::none(),
           R"(Temperature statistics over the pixels that have a temperature.

A dict: min, max, avg, std_dev (population), hot_spot and cold_spot
((x, y) of the first hottest/coldest pixel), invalid_pixels (pixels
without a temperature, left out of the others) and out_of_range_pixels
(pixels whose temperature lies outside the camera's calibrated range,
counted in the others).)")
      .def("info", &info,
           R"(Everything the quarn-thermal tool's info command tells of the image, as
the dict json.loads makes of its output: file, size, date, camera,
parameters, statistics, palette and span, text annotations, MeterLink
readings, GPS, measurements, isotherms, warnings, and for a recording its
frame count, rate and lost frames. Sections the file lacks (or that cannot
be read) are None or empty lists.)")
      .def("measurements", &measurements, py::arg("unit") = py::none(),
           R"(The measurement shapes stored in the file, one dict each.

Keys as in the quarn-thermal tool's JSON: mtype ("spot", "rectangle",
"ellipse", "polyline", "line", "delta", "reference"), label, mid and, by
kind, value, min_temp, max_temp, avg_temp, position, size, points,
delta_value, has_min_marker, min_marker_pos, has_max_marker,
max_marker_pos. Positions are (x, y) tuples.)")
      .def_property_readonly(
          "camera", &camera,
          "Camera information as a dict (model, serial, lens, filter, firmware, range_min, "
          "range_max, fov, focal_length), or None when the file has none.")
      .def_property_readonly(
          "parameters", [](std::shared_ptr<ImageHandle> h) { return ParametersView{std::move(h)}; },
          "The thermal parameters (Parameters); assigning one recomputes the temperatures.")
      .def_property_readonly("warnings", &warnings,
                             "Damage found in the file that did not stop the open (failed checksums) and "
                             "settings that leave no pixel with a temperature; one sentence each.")
      .def("render", &render, py::kw_only(), py::arg("palette") = py::none(), py::arg("span") = py::none(),
           py::arg("fusion") = py::none(), py::arg("distribution") = py::none(), py::arg("unit") = py::none(),
           R"(The colour-mapped picture as a (height, width, 4) numpy.uint8 RGBA array.

palette: a name from PALETTES ("iron", "rainbow", "Rain HC", ... any case).
span: (low, high) in `unit`, "auto" for the engine's choice over the
data, or None to keep the current span; a first render with None uses the
span stored in the file, as the camera showed it.
fusion: a name from FUSION_MODES ("thermal", "msx", "pip", ...); modes
other than thermal need the file's visual photo and may give a larger
picture.
distribution: how colours spread over the span, a name from
DISTRIBUTIONS ("temperature_linear", "histogram_equalization", ...).
Settings stay with the image: later renders and save() use them.)")
      .def("save", &save, py::arg("path"), py::kw_only(), py::arg("format") = py::none(),
           R"(Saves the image with its current parameters, palette and span.

format: "jpeg" (radiometric JPEG) or "fff"; default from the path (".fff"
gives FFF, anything else JPEG). The file is replaced atomically: a failed
save leaves any existing file as it was.)")
      .def("save_temperatures", &save_temperatures, py::arg("path"), py::kw_only(),
           py::arg("unit") = py::none(),
           R"(Saves the temperatures as a single-band float32 TIFF, the file
`quarn-thermal temps --format tiff` writes: the image's own size, NaN
(GDAL's no-data value) where a pixel has no temperature, deflate
compression; the source's camera, time, focal length and GPS as EXIF, its
XMP packet unchanged, and the unit and thermal parameters as JSON in the
image description. Opens in GDAL, QGIS or rasterio as it is.

unit: 'C', 'F' or 'K'; default the image's unit. The file is replaced
atomically; a failed write raises OSError and leaves it as it was.)")
      .def_property_readonly("frame_index", &ImageHandle::frame_index,
                             "The frame's index in its recording (open_sequence); None for a still image.")
      .def("close", &ImageHandle::close, "Frees the engine's memory; later calls do nothing.")
      .def_property_readonly("closed", &ImageHandle::closed, "True once the image is closed.")
      .def("__enter__", [](std::shared_ptr<ImageHandle> h) { return h; })
      .def("__exit__", [](ImageHandle& h, const py::args&) { h.close(); })
      .def("__repr__", [](ImageHandle& h) {
        // Python's own repr quotes and escapes the path, so quotes or line breaks in a file name
        // cannot garble the text.
        std::string path = py::repr(py::str(h.path())).cast<std::string>();
        // Frames of one recording share its path, so the index is what tells them apart, as in
        // 'a.seq' frame 3. Index 0 is printed too, because the test asks whether the optional
        // holds a value, not whether the value is nonzero.
        if (const auto index = h.frame_index()) path += " frame " + std::to_string(*index);
        // Asked before the size is read, because run raises ValueError on a closed image and a
        // repr should still work then. A frame also counts as closed once its sequence is no
        // longer open.
        if (h.closed()) return "<quarn_thermal.Image " + path + " closed>";
        // Both sizes come from one run, so the lock is taken once. For a frame this goes through
        // the sequence's shared engine image, so even a repr waits for other calls on that
        // recording.
        const auto [w, hgt] =
            h.run([](flir_sdk::ThermalImage& i) { return std::pair(i.width(), i.height()); });
        // Width comes first here, the reverse of the array shapes: an image whose arrays are (480,
        // 640) prints as 640x480.
        return "<quarn_thermal.Image " + path + " " + std::to_string(w) + "x" + std::to_string(hgt) + ">";
      });

  // The path converter of pybind11/stl/filesystem.h lets callers pass a str or an os.PathLike
  // object such as pathlib.Path. The result is a shared_ptr, matching the holder of the class
  // above; another holder type there would not fit.
  m.def("open", &open_image, py::arg("path"),
        R"(Opens a radiometric JPEG or FFF file as an Image.

Raises FileNotFoundError for a missing file and ThermalError when the
engine cannot read it. The GIL is released while the file is decoded.)");
}

}  // namespace quarn_python
