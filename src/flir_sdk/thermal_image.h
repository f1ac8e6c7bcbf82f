#pragma once
// ThermalImage: the owner of one SDK thermal image (a radiometric JPEG or FFF
// file, or an empty image of a given size) and of the colorizer made for it.
// Closing releases the isotherm lookup list, the colorizer and the image, each
// once; the destructor closes. Movable, not copyable.
//
// Temperatures are 64-bit floats in the image's current temperature unit,
// except isotherm temperatures (degrees Celsius). Coordinates are thermal
// pixels, x the column and y the row, origin top left.
#include <atlas_c_sdk.h>
#include <array>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fff_parser/fff_parser.h"
#include "flir_sdk/date_taken.h"
#include "flir_sdk/enums.h"
#include "flir_sdk/image_file.h"
#include "flir_sdk/isotherm_data.h"
#include "flir_sdk/records.h"
#include "flir_sdk/rgba_image.h"
#include "flir_sdk/sdk_values.h"
#include "flir_sdk/temperature_matrix.h"

namespace flir_sdk {

// Named values of an isotherm type (update_isotherm_type); each defaults as
// in the matching add operation. Temperatures in degrees Celsius, humidity,
// alarm level and insulation factor in percent.
struct IsothermValues {
  double cutoff = 0.0;
  double min_val = 0.0;
  double max_val = 0.0;
  double air_humidity = 50.0;
  double alarm_level = 80.0;
  double atm_temp = 20.0;
  double indoor_temp = 20.0;
  double outdoor_temp = -5.0;
  double insulation_factor = 70.0;
};

class ThermalImage {
 public:
  // Opens `file_path` when it is given and not empty, else creates an empty
  // width x height image. Neither: std::invalid_argument "Provide file_path
  // or width/height". SDK failures: FLIRSDKError. The file is read once
  // (image_file.h); nothing later reads it again.
  explicit ThermalImage(const std::optional<std::string>& file_path = std::nullopt, int32_t width = 0,
                        int32_t height = 0);
  static ThermalImage open(const std::string& file_path) { return ThermalImage(file_path); }
  static ThermalImage create(int32_t width, int32_t height) {
    return ThermalImage(std::nullopt, width, height);
  }

  virtual ~ThermalImage();
  ThermalImage(ThermalImage&& other) noexcept;
  ThermalImage& operator=(ThermalImage&& other) noexcept;
  ThermalImage(const ThermalImage&) = delete;
  ThermalImage& operator=(const ThermalImage&) = delete;

  // ---- Opening, temperatures, statistics --------------------------------
  // Releases every SDK object once; further calls do nothing.
  virtual void close();
  bool is_open() const { return _ptr != nullptr; }
  const std::optional<std::string>& file_path() const { return _file_path; }

  int32_t width() const;
  int32_t height() const;
  static bool is_thermal_image(const std::string& file_path);
  // The opened file has more than one frame (a .seq/.csq recording, whose
  // first frame is the image): its frames, their count and their damage are
  // a SequencePlayer's.
  bool is_recording() const { return _file_facts.recording; }
  // The opened file's container (JPEG or FFF); nothing for a created image.
  std::optional<FileFormat> source_format() const { return _file_facts.container; }
  // Damage found in the file that did not stop the open (records failing
  // their CRC-32 check, a second frame cut off) and settings that leave no
  // pixel with a temperature; one sentence each, empty when all is well.
  std::vector<std::string> warnings();

  double get_temperature_at(int32_t x, int32_t y);
  // A width or height of 0 means the image's own.
  TemperatureMatrix get_temperature_matrix(int32_t x = 0, int32_t y = 0, int32_t width = 0,
                                           int32_t height = 0);
  // Over the pixels that have a temperature (a finite value); pixels outside
  // the calibration (NaN) are skipped and counted in invalid_pixels. This
  // deviates from a plain whole-matrix summary, which NaN would poison. With
  // no valid pixel the temperatures are NaN and invalid_pixels is every pixel.
  ImageStatistics get_statistics();
  void set_temperature_unit(TemperatureUnit unit);
  int32_t get_temperature_unit() const;
  // The detector's 16-bit counts of the whole image, row by row (width *
  // height values).
  std::vector<uint16_t> get_raw_values();

  // ---- Colour mapping, fusion, rendering --------------------------------
  void set_palette(PalettePreset preset);
  std::string get_palette_name();
  // The colour table of the palette in force, coldest first; empty when the
  // image has neither a chosen preset nor a stored palette.
  std::vector<ACS_Rgb> get_palette_colors();
  // (min, max) of the stored span; (0.0, 0.0) when there is no scale.
  std::pair<double, double> get_scale_range();
  // Turns automatic scale off and fixes the span (values in the current unit).
  void set_scale_range(double min_val, double max_val);
  void set_auto_scale(bool enabled = true);
  ColorDistributionMode get_color_distribution_mode();
  void set_color_distribution_mode(ColorDistributionMode mode);
  // Where the picture's colours put each temperature (current unit): 0 at the
  // span's low end, 1 at its high end (ACS_ThermalImage_getPalettePositions).
  std::vector<double> get_palette_positions(const std::vector<double>& temperatures);
  // 0 = 0°, 1 = 90°, 2 = 180°, 3 = 270°.
  void set_rotation(int32_t angle);

  FusionMode get_fusion_mode();
  void set_fusion_mode(FusionMode mode);
  void set_msx_alpha(double alpha);
  double get_msx_alpha();
  void set_pip_area(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color_mode = 0);
  void set_visual_only_color_mode(int32_t color_mode = 0);
  void set_blending_level(double level, int32_t color_mode = 0);
  // Never throws.
  bool has_visual_image();
  // Where the whole thermal image lies in the rendered picture of the current
  // fusion mode: (x, y, width, height) in picture pixels.
  std::array<double, 4> infrared_area();

  // The renderer's buffer as it is (stride may exceed 4 * width).
  RgbaImage render_to_buffer();
  // Rows packed at 4 * width bytes.
  RgbaImage render_to_picture();
  RgbaImage render_to_array();

  // ---- Metadata and thermal parameters ----------------------------------
  std::optional<CameraInfo> get_camera_info();
  ThermalParameters get_thermal_parameters();
  // Nothing when the file has no GPS record or its stored code is not
  // "valid"; other engine failures raise FLIRSDKError.
  std::optional<GpsInfo> get_gps_info();
  // When the picture was taken; absent when the file stores no time.
  std::optional<DateTaken> get_date_taken();
  // A radiometric JPEG's own EXIF fields and XMP packet, read at open;
  // empty for an FFF file, a recording's frame or a created image.
  const JpegMetadata& jpeg_metadata() const { return _file_facts.jpeg_metadata; }
  std::optional<VoiceAnnotationInfo> get_voice_annotation_info();
  std::optional<VoiceAnnotationData> get_voice_annotation_data();
  // Read from the file's bytes when it was opened; empty when there are none.
  std::vector<fff_parser::TextAnnotation> get_text_annotations();
  std::vector<fff_parser::MeterLinkReading> get_meterlink_data();

  void set_emissivity(double value);
  void set_distance(double value);
  void set_reflected_temperature(double value);
  void set_humidity(double value);  // fraction 0..1
  void set_atmospheric_temperature(double value);
  void set_ext_optics_temperature(double value);
  void set_ext_optics_transmission(double value);

  // ---- Saving -------------------------------------------------------------
  // The format comes from the argument only; the path is used unchanged.
  void save(const std::string& file_path, FileFormat file_format = FileFormat::JPEG);
  void save_with_overlay(const std::string& file_path, FileFormat file_format = FileFormat::JPEG);

  // ---- Measurements -------------------------------------------------------
  std::vector<MeasurementData> get_measurements();

  int32_t add_spot(int32_t x, int32_t y, const std::string& label = "");
  bool remove_spot(int32_t mid);
  void move_spot(int32_t mid, int32_t x, int32_t y);
  int32_t add_rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool marker_min = true,
                        bool marker_max = true, const std::string& label = "");
  bool remove_rectangle(int32_t mid);
  void move_rectangle(int32_t mid, int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t add_ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool marker_min = true,
                      bool marker_max = true, const std::string& label = "");
  bool remove_ellipse(int32_t mid);
  void move_ellipse(int32_t mid, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
  int32_t add_polyline(const std::vector<IntPair>& points, bool marker_min = true, bool marker_max = true,
                       const std::string& label = "");
  bool remove_polyline(int32_t mid);
  void move_polyline(int32_t mid, const std::vector<IntPair>& points);
  void offset_polyline(int32_t mid, int32_t dx, int32_t dy);
  // mtype: "spot", "rectangle", "ellipse" or "polyline".
  void set_measurement_label(const std::string& mtype, int32_t mid, const std::string& label);
  int32_t add_reference(double value, const std::string& label = "");
  void set_reference_value(double value);
  bool remove_reference(int32_t mid);
  void remove_all_measurements();

  // ---- Isotherms (degrees Celsius; colours as RGB) ------------------------
  size_t get_isotherms_count();
  std::vector<size_t> get_isotherm_ids();
  // Every isotherm in the SDK's order with its type, values and fill.
  std::vector<IsothermData> get_isotherms();
  size_t add_isotherm_above(double cutoff, ACS_Rgb color = {191, 0, 0}, int32_t blending = BLENDING_SOLID);
  size_t add_isotherm_below(double cutoff, ACS_Rgb color = {0, 0, 191}, int32_t blending = BLENDING_SOLID);
  size_t add_isotherm_interval(double min_val, double max_val, ACS_Rgb color = {0, 191, 0},
                               int32_t blending = BLENDING_SOLID);
  size_t add_isotherm_humidity(double air_humidity = 50.0, double alarm_level = 80.0, double atm_temp = 20.0,
                               ACS_Rgb color = {0, 191, 191}, int32_t blending = BLENDING_SOLID);
  size_t add_isotherm_insulation(double indoor_temp = 20.0, double outdoor_temp = -5.0,
                                 double insulation_factor = 70.0, ACS_Rgb color = {191, 191, 0},
                                 int32_t blending = BLENDING_SOLID);
  void update_isotherm_type(size_t iso_id, int32_t type_code, const IsothermValues& values = {});
  void update_isotherm_color(size_t iso_id, ACS_Rgb color, int32_t blending = BLENDING_SOLID);
  void remove_isotherm(size_t iso_id);
  void clear_isotherms();

 protected:
  // Hands the image's SDK handle to the recorder.
  friend class SequenceRecorder;

  // An image over a handle that someone else owns: close() never frees it.
  struct BorrowTag {};
  ThermalImage(ACS_ThermalImage* borrowed, BorrowTag);

  void _ensure_colorizer();

  ACS_ThermalImage* _ptr = nullptr;
  bool _owns_ptr = true;
  ACS_ImageColorizer* _colorizer_ptr = nullptr;
  ACS_Colorizer* _colorizer_view = nullptr;  // view of _colorizer_ptr, never freed
  ACS_Renderer* _renderer_ptr = nullptr;     // view of _colorizer_ptr, never freed
  std::optional<std::string> _file_path;
  ImageFileFacts _file_facts;  // parsed once when the file was opened
  ACS_ListIsotherm* _iso_list_cache = nullptr;

 private:
  void _release_handles() noexcept;
  ACS_Fusion* _get_fusion_ptr();
  ACS_Measurements* _editable_measurements();
  ACS_Isotherms* _get_isotherms();
  ACS_Isotherm* _find_isotherm_ptr(size_t iso_id);
  size_t _add_isotherm(const ACS_Isotherm_Type& type, ACS_Rgb color, int32_t blending, const char* context);
  std::optional<std::string> _extract_firmware_from_exif() const;
};

// Gives every spot, rectangle, ellipse and polyline of the file whose label
// lacks its kind's prefix (Sp, Bx, El, Pl) a free standard label and saves the
// file in place. True when labels were assigned and the file was saved.
bool auto_assign_measurement_labels(const std::string& file_path);

}  // namespace flir_sdk
