// The side panel's parameter editors and isotherm section, and what the
// window does when they change the image: the picture, the statistics, the
// measurements, the span bar and the colour scale follow at once.
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_values.h"
#include "handler_guard.h"
#include "image_canvas.h"
#include "isotherm_panel.h"
#include "parameter_editor.h"
#include "rendered_picture.h"
#include "temperature_histogram.h"
#include "temperature_units.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Brings the three temperatures of a parameter set to kelvin; emissivity, distance, humidity and
// transmission have no temperature unit and pass through. With Celsius as the unit, a reflected
// temperature of 20 becomes 293.15.
flir_sdk::ThermalParameters parameters_in_kelvin(flir_sdk::ThermalParameters params,
                                                 flir_sdk::TemperatureUnit unit) {
  params.reflected_temp = to_kelvin(params.reflected_temp, unit);
  params.atmospheric_temp = to_kelvin(params.atmospheric_temp, unit);
  params.ext_optics_temp = to_kelvin(params.ext_optics_temp, unit);
  return params;
}

// Applies one value as the editor shows it (humidity in percent).
void apply_parameter(flir_sdk::ThermalImage& image, ThermalParameter parameter, double value) {
  switch (parameter) {
    case ThermalParameter::EMISSIVITY:
      image.set_emissivity(value);
      break;
    case ThermalParameter::REFLECTED_TEMP:
      // Temperatures go to the setter in the unit the editor shows, so the image's own unit must
      // be the same; _on_unit_menu_change sets it.
      image.set_reflected_temperature(value);
      break;
    case ThermalParameter::DISTANCE:
      image.set_distance(value);
      break;
    case ThermalParameter::ATMOSPHERIC_TEMP:
      image.set_atmospheric_temperature(value);
      break;
    case ThermalParameter::HUMIDITY:
      // The editor's 50 percent goes to the image as 0.5.
      image.set_humidity(value / 100.0);
      break;
    case ThermalParameter::EXT_OPTICS_TEMP:
      image.set_ext_optics_temperature(value);
      break;
    case ThermalParameter::EXT_OPTICS_TRANSMISSION:
      image.set_ext_optics_transmission(value);
      break;
  }
}

// Isotherm temperatures arrive in Celsius whatever unit is shown, so each is converted before
// formatting: a cutoff of 30 reads as 86 in Fahrenheit. The type tag decides which member of the
// value is read.
QString isotherm_description(const flir_sdk::IsothermData& isotherm, flir_sdk::TemperatureUnit unit) {
  const auto shown = [unit](const ACS_ThermalValue& celsius) {
    return format_temperature(from_celsius(celsius.value, unit), unit);
  };
  const ACS_Isotherm_TypeValue& value = isotherm.type.value;
  switch (isotherm.type.type) {
    case flir_sdk::ISOTHERM_ABOVE:
      return QStringLiteral("\u2265 ") + shown(value.above.cutoff);
    case flir_sdk::ISOTHERM_BELOW:
      return QStringLiteral("\u2264 ") + shown(value.below.cutoff);
    case flir_sdk::ISOTHERM_INTERVAL:
      return shown(value.interval.min) + QStringLiteral(" \u2026 ") + shown(value.interval.max);
    case flir_sdk::ISOTHERM_HUMIDITY:
      return ui_text("inspect.isotherm_humidity");
    case flir_sdk::ISOTHERM_INSULATION:
      return ui_text("inspect.isotherm_insulation");
    default:
      return QStringLiteral("?");
  }
}

// An isotherm in the add row's terms (temperatures in `unit`).
std::optional<IsothermRequest> isotherm_request(const flir_sdk::IsothermData& isotherm,
                                                flir_sdk::TemperatureUnit unit) {
  const auto shown = [unit](const ACS_ThermalValue& celsius) { return from_celsius(celsius.value, unit); };
  const QColor color(isotherm.color.r, isotherm.color.g, isotherm.color.b);
  const ACS_Isotherm_TypeValue& value = isotherm.type.value;
  switch (isotherm.type.type) {
    case flir_sdk::ISOTHERM_ABOVE:
      // The cutoff fills both ends, so that the hidden upper box holds it too; a user who then
      // switches the add row to an interval starts with both ends at the cutoff.
      return IsothermRequest{IsothermKind::ABOVE, shown(value.above.cutoff), shown(value.above.cutoff),
                             color};
    case flir_sdk::ISOTHERM_BELOW:
      return IsothermRequest{IsothermKind::BELOW, shown(value.below.cutoff), shown(value.below.cutoff),
                             color};
    case flir_sdk::ISOTHERM_INTERVAL:
      return IsothermRequest{IsothermKind::INTERVAL, shown(value.interval.min), shown(value.interval.max),
                             color};
    default:
      // An empty result disables the row's edit button in the panel, while removing stays
      // possible.
      return std::nullopt;
  }
}

}  // namespace

// Ties the signals of both widgets to the handlers below. Each successful edit comes back to the
// widgets through _refresh_after_thermal_change, which fills them from the image's state.
void ThermalViewerApp::_build_inspection_sections(QVBoxLayout* layout) {
  _add_header_label(layout, ui_text("inspect.adjust_params"));
  _parameter_editor = new ParameterEditor(_panel_inner);
  layout->addWidget(_parameter_editor);
  connect(
      _parameter_editor, &ParameterEditor::parameter_changed, this,
      guarded([this](ThermalParameter parameter, double value) { _on_parameter_edited(parameter, value); }));
  connect(_parameter_editor, &ParameterEditor::reset_requested, this,
          guarded([this] { _on_reset_parameters(); }));

  _add_separator(layout);
  _add_header_label(layout, ui_text("inspect.isotherms"));
  _isotherm_panel = new IsothermPanel(_panel_inner);
  _isotherm_limits_unit.reset();  // a new panel gets limits of its own
  layout->addWidget(_isotherm_panel);
  connect(_isotherm_panel, &IsothermPanel::add_requested, this,
          guarded([this](const IsothermRequest& request) { _on_add_isotherm(request); }));
  connect(_isotherm_panel, &IsothermPanel::remove_requested, this,
          guarded([this](size_t id) { _on_remove_isotherm(id); }));
  connect(_isotherm_panel, &IsothermPanel::change_requested, this,
          guarded([this](size_t id, const IsothermRequest& request) { _on_change_isotherm(id, request); }));
}

// Takes whatever the image holds at the time of the call, so it has to run before the first edit
// for reset to lead back to the file's values. Kelvin keeps the stored temperatures valid when the
// user changes the unit later.
void ThermalViewerApp::_remember_file_parameters(flir_sdk::ThermalImage& image) {
  // Cleared first, so a failed read cannot leave the values of the image opened before.
  _file_parameters.reset();
  try {
    _file_parameters = parameters_in_kelvin(
        image.get_thermal_parameters(), static_cast<flir_sdk::TemperatureUnit>(image.get_temperature_unit()));
  } catch (const flir_sdk::FLIRSDKError&) {
    // Reset then has nothing to go back to and stays disabled.
  }
}

void ThermalViewerApp::_update_inspection_sections() {
  if (!_thermal_image || !_parameter_editor || !_isotherm_panel) return;
  const std::shared_ptr<const flir_sdk::ImageState> state = _thermal_image.state();
  if (state->parameters) {
    _parameter_editor->show_values(*state->parameters, _current_unit);
  } else {
    _parameter_editor->clear();
  }
  _parameter_editor->reset_button()->setEnabled(_file_parameters.has_value());

  // Goes before propose_limits: a spin box clamps to its range, so 2500 °F offered under the
  // Celsius range would end as 2000.
  _isotherm_panel->set_unit(_current_unit);
  _isotherm_panel->set_image_open(true);
  // An empty or different unit means the add row has no limits in this unit yet. Limits are
  // proposed only for a new panel or a changed unit, so the refresh after an edit does not
  // overwrite what the user typed.
  if (_isotherm_limits_unit != _current_unit && state->statistics &&
      std::isfinite(state->statistics->max_temp)) {
    // Start the add row at the image's hottest tenth, where an inspector
    // usually looks first: an isotherm added at once paints something.
    try {
      if (const auto hottest_tenth = temperature_percentile(_thermal_image.temperatures()->values(), 0.9)) {
        // Rounded outwards to the box's tenths, so the proposal keeps covering
        // the hottest tenth (on a flat image, every pixel).
        _isotherm_panel->propose_limits(std::floor(*hottest_tenth * 10.0) / 10.0,
                                        std::ceil(state->statistics->max_temp * 10.0) / 10.0);
        // Set only after a proposal was made, so without a percentile or after an error the next
        // update tries again.
        _isotherm_limits_unit = _current_unit;
      }
    } catch (const flir_sdk::FLIRSDKError&) {
      // The add row keeps its values.
    }
  }
  // The list is rebuilt whole from the image's isotherms; handing it over also ends any editing in
  // the add row.
  std::vector<IsothermListEntry> entries;
  for (const flir_sdk::IsothermData& isotherm : state->isotherms) {
    entries.push_back({isotherm.id, isotherm_description(isotherm, _current_unit),
                       QColor(isotherm.color.r, isotherm.color.g, isotherm.color.b),
                       isotherm_request(isotherm, _current_unit)});
  }
  _isotherm_panel->set_entries(entries);
}

void ThermalViewerApp::_on_parameter_edited(ThermalParameter parameter, double value) {
  if (!_thermal_image) return;
  try {
    _thermal_image.edit([&](flir_sdk::ThermalImage& image) { apply_parameter(image, parameter, value); });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
  }
  // Also runs after an error: the editor is filled from the image's state again, so a refused
  // value does not stay in its box.
  _refresh_after_thermal_change();
}

void ThermalViewerApp::_on_reset_parameters() {
  if (!_thermal_image || !_file_parameters) return;
  const flir_sdk::ThermalParameters& stored = *_file_parameters;
  try {
    // A throw skips the setters after it, so the refresh below runs in either case and shows what
    // the image then holds.
    _thermal_image.edit([&](flir_sdk::ThermalImage& image) {
      image.set_emissivity(stored.emissivity);
      // Back from kelvin to the unit shown: 293.15 is passed as 20 for Celsius and as 68 for
      // Fahrenheit.
      image.set_reflected_temperature(from_kelvin(stored.reflected_temp, _current_unit));
      image.set_distance(stored.distance);
      image.set_atmospheric_temperature(from_kelvin(stored.atmospheric_temp, _current_unit));
      // Kept in the image's own scale, so the division by 100 that the editor's percent value
      // needs does not belong here.
      image.set_humidity(stored.humidity);
      image.set_ext_optics_temperature(from_kelvin(stored.ext_optics_temp, _current_unit));
      image.set_ext_optics_transmission(stored.ext_optics_transmission);
    });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
  }
  _refresh_after_thermal_change();
}

void ThermalViewerApp::_on_add_isotherm(const IsothermRequest& request) {
  if (!_thermal_image) return;
  const ACS_Rgb rgb{static_cast<uint8_t>(request.color.red()), static_cast<uint8_t>(request.color.green()),
                    static_cast<uint8_t>(request.color.blue())};
  // Unlike the parameters, isotherm limits go to the image in Celsius: 86 entered in Fahrenheit
  // arrives as 30. Only an interval uses the upper value.
  const double low = to_celsius(request.low, _current_unit);
  const double high = to_celsius(request.high, _current_unit);
  try {
    switch (request.kind) {
      case IsothermKind::ABOVE:
        _thermal_image.edit([&](flir_sdk::ThermalImage& image) { image.add_isotherm_above(low, rgb); });
        break;
      case IsothermKind::BELOW:
        _thermal_image.edit([&](flir_sdk::ThermalImage& image) { image.add_isotherm_below(low, rgb); });
        break;
      case IsothermKind::INTERVAL:
        _thermal_image.edit(
            [&](flir_sdk::ThermalImage& image) { image.add_isotherm_interval(low, high, rgb); });
        break;
    }
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  }
  _refresh_after_thermal_change();
}

void ThermalViewerApp::_on_change_isotherm(size_t id, const IsothermRequest& request) {
  if (!_thermal_image) return;
  flir_sdk::IsothermValues values;
  // The lower value serves as the cutoff of above and below and as the lower end of an interval,
  // so the values are complete for each type.
  values.cutoff = values.min_val = to_celsius(request.low, _current_unit);
  values.max_val = to_celsius(request.high, _current_unit);
  const int32_t type = request.kind == IsothermKind::ABOVE   ? flir_sdk::ISOTHERM_ABOVE
                       : request.kind == IsothermKind::BELOW ? flir_sdk::ISOTHERM_BELOW
                                                             : flir_sdk::ISOTHERM_INTERVAL;
  const ACS_Rgb rgb{static_cast<uint8_t>(request.color.red()), static_cast<uint8_t>(request.color.green()),
                    static_cast<uint8_t>(request.color.blue())};
  try {
    _thermal_image.edit([&](flir_sdk::ThermalImage& image) {
      image.update_isotherm_type(id, type, values);
      image.update_isotherm_color(id, rgb);
    });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
  }
  // Unlike adding, a failed change is refreshed too: the type may have been updated before the
  // colour was refused. The new list also ends the editing, so the panel's button adds again.
  _refresh_after_thermal_change();
}

// Runs inside the click of the row's own remove button, and the refresh below discards that row;
// the panel therefore deletes its rows later, not at once.
void ThermalViewerApp::_on_remove_isotherm(size_t id) {
  if (!_thermal_image) return;
  try {
    _thermal_image.edit([&](flir_sdk::ThermalImage& image) { image.remove_isotherm(id); });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  }
  _refresh_after_thermal_change();
}

// Last step of the parameter and isotherm edits. It reads picture and state afresh from the image,
// so it must run after the edit has returned.
void ThermalViewerApp::_refresh_after_thermal_change() {
  if (!_thermal_image) return;
  // Like the span drag: no status text and no pass over events, so the
  // picture keeps up with a held spin-box arrow.
  try {
    QImage picture = to_qimage(_thermal_image->render_to_picture());
    if (!picture.isNull()) {
      _rendered_image = std::move(picture);
      _canvas->set_image(_rendered_image);
    }
  } catch (const flir_sdk::FLIRSDKError& error) {
    // No return here: the figures below come from the image's state, not from the picture, and are
    // updated even when rendering fails.
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
  }
  const QString suffix = unit_suffix(_current_unit);
  const std::shared_ptr<const flir_sdk::ImageState> state = _thermal_image.state();
  if (state->statistics) _show_statistics(*state->statistics, suffix);
  _update_measurements(suffix);
  if (state->parameters) _show_thermal_parameters(*state->parameters, suffix);
  _update_inspection_sections();
  _update_span_from_image();
}

}  // namespace quarn::viewer
