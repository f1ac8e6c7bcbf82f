// The main window. Its operations are split over files by concern:
//   thermal_viewer_app.cpp   construction, status bar, shut-down
//   window_layout.cpp        the central area (canvas column, span bar, panel column)
//   window_geometry.cpp      saved geometry, resource folder, window icon
//   image_open.cpp           open dialog and opening an image
//   image_render.cpp         rendering; palette, unit and fusion changes
//   folder_navigation.cpp    the folder list, previous / next
//   unsaved_changes.cpp      asking before edits are lost
//   zoom_commands.cpp        zoom commands and the zoom read-out
//   temperature_readout.cpp  the temperature under the pointer
//   span_control.cpp         the temperature span bar
//   frame_stepping.cpp       the frames of a recording (frame bar, playing)
//   measure_tools.cpp        measurement tool bar, shapes drawn on the canvas, plots
//   menus*.cpp, side_panel*.cpp, saving*.cpp, palette_icon*.cpp: menus and keys,
//   the side panel, saving and export.
//
// The window owns one ImageSession (a still image, or the shown frame of a
// recording; changes go through its edit()) and the last rendered picture,
// which the canvas shows. Everything runs on the GUI thread.
//
// Underscored members are the window's internals. They are public so that the
// viewer's tests can drive and inspect the window the way its handlers do.
#pragma once

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flir_sdk/image_session.h"
#include "flir_sdk/thermal_image.h"

class QCheckBox;
class QCloseEvent;
class QIcon;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace quarn::viewer {

class ColourScale;
class FrameBar;
class ImageCanvas;
class MeasureTools;
class IsothermPanel;
class ParameterEditor;
class RangeSlider;
enum class ThermalParameter;
struct IsothermRequest;

// A language code of SUPPORTED_LANGUAGES: Qt's system locale, then (macOS only)
// the "defaults" preferences, then the C library's LC_CTYPE locale, else "en".
std::string _detect_system_language();

// Restores the geometry stored under `settings_key` (organisation "Quarn",
// application = the window's class name); maximises the window when nothing
// usable is stored or the stored place lies off the available screen.
void _fit_to_screen(QMainWindow* window, const QString& settings_key = QStringLiteral("windowGeometry"));

// The folder in which the program's data files ("icons", "docs") are looked for.
QString _resource_dir();

class ThermalViewerApp : public QMainWindow {
  Q_OBJECT

 public:
  ThermalViewerApp();
  ~ThermalViewerApp() override;

  // ---- State (values right after construction) ---------------------------
  flir_sdk::ImageSession _thermal_image;
  std::optional<QImage> _rendered_image;  // RGBA8888, the picture on the canvas
  std::optional<QString> _file_path;
  flir_sdk::PalettePreset _current_palette = flir_sdk::PalettePreset::IRON;
  flir_sdk::TemperatureUnit _current_unit = flir_sdk::TemperatureUnit::CELSIUS;
  flir_sdk::FusionMode _current_fusion_mode = flir_sdk::FusionMode::THERMAL_ONLY;
  bool _has_visual_image = false;
  // The open file's own palette is shown (no palette chosen since it opened);
  // every frame of a recording then keeps its own too.
  bool _palette_from_file = false;
  // ... and that palette is none of the menu's, so no item is ticked.
  bool _palette_outside_menu = false;

  // Checkable items of the Palette, Image Mode, Temperature and Language menus,
  // in menu order; replaced at every build of the menu bar.
  std::vector<std::pair<QAction*, flir_sdk::PalettePreset>> _palette_action_group;
  std::vector<std::pair<QAction*, flir_sdk::FusionMode>> _fusion_action_group;
  std::vector<std::pair<QAction*, flir_sdk::TemperatureUnit>> _unit_action_group;
  std::vector<std::pair<QAction*, std::string>> _lang_action_group;

  // The zoom the last fit set; while the canvas keeps it unpanned the
  // picture counts as fitted and follows the canvas's size.
  std::optional<double> _fitted_zoom;

  QStringList _folder_images;
  int _folder_index = -1;

  // ---- Widgets of _build_ui and _build_status_bar -------------------------
  ImageCanvas* _canvas = nullptr;
  QCheckBox* _span_auto_check = nullptr;
  QLabel* _span_min_label = nullptr;
  QLabel* _span_max_label = nullptr;
  RangeSlider* _range_slider = nullptr;
  QScrollArea* _panel_scroll = nullptr;
  QWidget* _panel_inner = nullptr;
  QVBoxLayout* _panel_layout = nullptr;
  QLabel* _status_label = nullptr;
  // Damage or doubtful values in the open file; hidden when there are none.
  QLabel* _warning_label = nullptr;
  QLabel* _zoom_label = nullptr;
  // Under the picture; shown only while a file with more than one frame is open.
  FrameBar* _frame_bar = nullptr;
  // Runs while a recording is indexed behind its first frame (_follow_index).
  QTimer* _index_timer = nullptr;
  // When the first frame was taken: a frame's time on the bar is counted
  // from it when the frames carry their own time stamps.
  std::optional<flir_sdk::DateTaken> _first_frame_taken;
  // Measurement tool bar, drawing on the canvas, plots (measure_tools.h).
  MeasureTools* _measure_tools = nullptr;

  // ---- Window (thermal_viewer_app.cpp, window_layout.cpp) -----------------
  void _configure_window();
  void _build_ui();
  void _build_status_bar();
  // The status label shows the text until the next call.
  void _set_status(const QString& text);
  // Closes the open image, if any; errors while closing are ignored.
  void destroy();

  // ---- Image workflow (image_open.cpp, image_render.cpp, ...) -------------
  // True when the open image has no unsaved edits, or the user saved or
  // discarded them when asked (Save / Discard / Cancel).
  bool _changes_may_go();
  void _on_open_file();
  void _open_image(const QString& path);
  void _render_image();
  void _on_palette_menu_change(flir_sdk::PalettePreset preset);
  void _on_palette_change(flir_sdk::PalettePreset preset);
  void _on_unit_menu_change(flir_sdk::TemperatureUnit unit);
  void _on_fusion_menu_change(flir_sdk::FusionMode mode);
  void _update_fusion_buttons();
  void _build_folder_list(const QString& path);
  void _update_nav_buttons();
  void _on_prev_image();
  void _on_next_image();
  void _zoom_in();
  void _zoom_out();
  void _zoom_fit();
  void _zoom_actual();
  void _on_zoom_changed();
  // Fits the picture again when it was fitted and the canvas changed size.
  void _on_canvas_resized();
  void _update_zoom_label();
  // (temperature text, coordinates text) for a sensor pixel.
  std::pair<QString, QString> _get_temperature_at_pixel(int x, int y);
  void _show_file_warnings();

  // ---- Frames of a recording (frame_stepping.cpp) ---------------------------
  void _build_frame_bar(QWidget* parent);
  // Hands the frames a recording's index has found to the frame bar, and
  // once it is complete the rate and the recording's damage; true then.
  bool _follow_index();
  // Shows frame `index` with the window's palette, unit, fusion mode and span;
  // a frame that cannot be read stops playing and is reported in the status bar.
  void _show_frame(size_t index);
  // Seconds from the first frame: from the frames' own time stamps when both
  // have one and they run forward, else from the index and the rate.
  double _frame_seconds(flir_sdk::ThermalImage& frame, size_t index);
  // Applies the window's settings to a freshly opened image or frame.
  void _apply_view_settings(flir_sdk::ThermalImage& image);

  // ---- Span bar (span_control.cpp) -----------------------------------------
  void _on_span_auto_toggled(bool checked);
  void _on_span_slider_changed(int low, int high);
  void _update_span_from_image();

  // Ticks the shown palette in the Palette menu (none for a file's own
  // palette that is not in the menu).
  void _check_palette_menu();
  // Checks exactly the item of `value` in a menu list, unchecking all others.
  template <typename Value>
  static void _check_exactly(const std::vector<std::pair<QAction*, Value>>& group, const Value& value);

 protected:
  void closeEvent(QCloseEvent* event) override;

 public:
  // Menus, side panel, saving (menus.cpp, side_panel.cpp, saving.cpp)

  // ---- Menus, keys, language, About, manual ---------------------------------
  void _build_menu();
  static QIcon _make_palette_icon(flir_sdk::PalettePreset preset, int width = 64, int height = 14);
  void _bind_shortcuts();
  void _on_language_change(const std::string& code);
  void _rebuild_ui();
  void _on_about();
  void _on_open_manual();
  // The manual of the current language from the first of `folders` holding it,
  // else a warning naming the file.
  void _open_manual_from(const QStringList& folders);

  // ---- Side panel -----------------------------------------------------------
  QPushButton* _btn_prev = nullptr;
  QPushButton* _btn_next = nullptr;
  QLabel* _lbl_nav_counter = nullptr;
  QLabel* _lbl_min = nullptr;
  QLabel* _lbl_max = nullptr;
  QLabel* _lbl_avg = nullptr;
  QLabel* _lbl_std = nullptr;
  QLabel* _lbl_hot = nullptr;
  QLabel* _lbl_cold = nullptr;
  QLabel* _lbl_out_of_range = nullptr;
  // Says that the statistics include temperatures outside the camera's range.
  QLabel* _lbl_statistics_note = nullptr;
  QTableWidget* _meas_table = nullptr;
  QLabel* _lbl_no_meas = nullptr;
  QLabel* _lbl_model = nullptr;
  QLabel* _lbl_serial = nullptr;
  QLabel* _lbl_lens = nullptr;
  QLabel* _lbl_size = nullptr;
  QLabel* _lbl_emissivity = nullptr;
  QLabel* _lbl_distance = nullptr;
  QLabel* _lbl_refl_temp = nullptr;
  QLabel* _lbl_humidity = nullptr;
  QLabel* _lbl_atm_temp = nullptr;
  QLabel* _text_annot_header = nullptr;
  QLabel* _meterlink_header = nullptr;
  QWidget* _text_annot_container = nullptr;
  QWidget* _meterlink_container = nullptr;
  QVBoxLayout* _text_annot_layout = nullptr;
  QVBoxLayout* _meterlink_layout = nullptr;
  QLabel* _lbl_no_text_annot = nullptr;
  QLabel* _lbl_no_meterlink = nullptr;

  void _build_side_panel();
  QLabel* _add_header_label(QVBoxLayout* layout, const QString& text);
  void _add_separator(QVBoxLayout* layout);
  // Caption above value; the value label (monospace) is returned for updates.
  QLabel* _add_info_row(QVBoxLayout* layout, const QString& caption, const QString& value,
                        const std::optional<QString>& value_color = std::nullopt);
  // From the session's state of the current revision, read once for all.
  void _update_panel();
  void _update_measurements(const QString& unit_suffix);
  // What the updates show, from values already read (also the seam for tests).
  void _show_statistics(const flir_sdk::ImageStatistics& stats, const QString& unit_suffix);
  void _show_measurements(const std::vector<flir_sdk::MeasurementData>& measurements,
                          const QString& unit_suffix);
  void _show_camera_info(const std::optional<flir_sdk::CameraInfo>& info);
  void _show_thermal_parameters(const flir_sdk::ThermalParameters& params, const QString& unit_suffix);
  void _show_text_annotations(const std::vector<fff_parser::TextAnnotation>& annotations);
  void _show_meterlink(const std::vector<fff_parser::MeterLinkReading>& readings);

  // ---- Saving and export ----------------------------------------------------
  void _on_save();
  void _on_save_as();
  void _save_thermal(const QString& path);
  void _on_export_png();

  // ---- Colour scale, parameter editing, isotherms ---------------------------
  // (colour_scale_update.cpp, inspection_sections.cpp; report_exports.cpp adds
  // the report picture and CSV exports to the File menu)
  ColourScale* _colour_scale = nullptr;
  ParameterEditor* _parameter_editor = nullptr;
  IsothermPanel* _isotherm_panel = nullptr;
  // The shown image's parameters as opened, temperatures in kelvins.
  std::optional<flir_sdk::ThermalParameters> _file_parameters;
  // The unit of the limits proposed in the isotherm add row; none (a new
  // image or panel) or another unit: proposed anew.
  std::optional<flir_sdk::TemperatureUnit> _isotherm_limits_unit;
  void _update_colour_scale();
  void _build_inspection_sections(QVBoxLayout* layout);
  void _update_inspection_sections();
  void _remember_file_parameters(flir_sdk::ThermalImage& image);
  void _on_parameter_edited(ThermalParameter parameter, double value);
  void _on_reset_parameters();
  void _on_add_isotherm(const IsothermRequest& request);
  void _on_remove_isotherm(size_t id);
  // Gives isotherm `id` the kind, limits and colour of `request`.
  void _on_change_isotherm(size_t id, const IsothermRequest& request);
  // After a parameter or isotherm change: picture, statistics, measurements,
  // parameter rows, span bar and colour scale at once.
  void _refresh_after_thermal_change();
};

template <typename Value>
void ThermalViewerApp::_check_exactly(const std::vector<std::pair<QAction*, Value>>& group,
                                      const Value& value) {
  for (const auto& [action, item_value] : group) action->setChecked(item_value == value);
}

}  // namespace quarn::viewer
