/*
 * Runs the add row and the isotherm list and turns clicks into signals. The add button packs kind,
 * limits and colour into an IsothermRequest and sends it as an addition, or as a change while an
 * isotherm is loaded for editing. The list changes only when the receiver hands back a new one
 * through set_entries, which also ends the editing. Limits are plain numbers in the unit last
 * given to set_unit, which has to come before propose_limits because the boxes clamp to their
 * range.
 */
#include "isotherm_panel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "panel_editor_style.h"
#include "temperature_units.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Limits of the add row, °C: below anything a camera measures to above its hottest range.
constexpr double kLowestCelsius = -100.0;
constexpr double kHighestCelsius = 2000.0;

// The parameter hides the namespace's color() function, hence the qualified name for the border.
QString swatch_style(const QColor& color) {
  return QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 2px;")
      .arg(color.name(), quarn::viewer::color("border"));
}

QDoubleSpinBox* temperature_box(QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setLocale(shown_number_locale());  // the decimal separator of the labels beside it
  box->setDecimals(1);
  box->setSingleStep(1.0);
  box->setKeyboardTracking(false);
  box->setAlignment(Qt::AlignRight);
  box->setMinimumWidth(92);
  WheelNeedsFocus::install(box);
  return box;
}

}  // namespace

QColor default_isotherm_color(IsothermKind kind) {
  switch (kind) {
    case IsothermKind::BELOW:
      return {0, 0, 191};
    case IsothermKind::INTERVAL:
      return {0, 191, 0};
    default:
      return {191, 0, 0};
  }
}

IsothermPanel::IsothermPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("isothermPanel"));
  setStyleSheet(QStringLiteral("QWidget#isothermPanel { background-color: %1; }").arg(color("bg_panel")) +
                panel_spin_box_style());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 4, 10, 2);
  layout->setSpacing(4);

  auto* kind_row = new QHBoxLayout();
  _kind = new QComboBox(this);
  // The enum value travels as item data, where request() and edit() look it up, so neither depends
  // on the order of the entries.
  _kind->addItem(ui_text("inspect.isotherm_above"), static_cast<int>(IsothermKind::ABOVE));
  _kind->addItem(ui_text("inspect.isotherm_below"), static_cast<int>(IsothermKind::BELOW));
  _kind->addItem(ui_text("inspect.isotherm_interval"), static_cast<int>(IsothermKind::INTERVAL));
  WheelNeedsFocus::install(_kind);
  kind_row->addWidget(_kind, 1);
  _color_button = new QPushButton(this);
  _color_button->setFixedSize(26, 22);
  _color_button->setToolTip(ui_text("inspect.isotherm_color"));
  kind_row->addWidget(_color_button);
  _add = new QPushButton(ui_text("inspect.isotherm_add"), this);
  kind_row->addWidget(_add);
  layout->addLayout(kind_row);

  auto* value_row = new QHBoxLayout();
  _low = temperature_box(this);
  _to_label = new QLabel(QStringLiteral("\u2026"), this);
  _to_label->setStyleSheet(panel_label_style("fg_dim", 12));
  _high = temperature_box(this);
  value_row->addWidget(_low, 1);
  value_row->addWidget(_to_label);
  value_row->addWidget(_high, 1);
  layout->addLayout(value_row);

  auto* list_box = new QWidget(this);
  _list_layout = new QVBoxLayout(list_box);
  _list_layout->setContentsMargins(0, 2, 0, 0);
  _list_layout->setSpacing(2);
  layout->addWidget(list_box);
  _none = new QLabel(ui_text("inspect.no_isotherms"), this);
  _none->setStyleSheet(
      panel_label_style("fg_dim", 11, QStringLiteral("font-style: italic; padding: 2px 0px;")));
  layout->addWidget(_none);

  // Connected only now: the first addItem on an empty combo box already changes the current index,
  // and _on_kind_changed needs the label, the upper box and the colour button to exist. Its first
  // run is therefore made by hand below.
  connect(_kind, &QComboBox::currentIndexChanged, this, [this] { _on_kind_changed(); });
  connect(_color_button, &QPushButton::clicked, this, [this] { _choose_color(); });
  connect(_add, &QPushButton::clicked, this, [this] {
    if (_editing) {
      emit change_requested(*_editing, request());
    } else {
      emit add_requested(request());
    }
  });

  set_unit(flir_sdk::TemperatureUnit::CELSIUS);
  _on_kind_changed();
  set_image_open(false);
}

void IsothermPanel::set_unit(flir_sdk::TemperatureUnit unit) {
  // setRange may clamp the value, and the blocker keeps that from being signalled as an edit. The
  // number is clamped, not converted; the range of -100 to 2000 °C becomes -148 to 3632 °F.
  for (QDoubleSpinBox* box : {_low, _high}) {
    const QSignalBlocker blocker(box);
    box->setRange(from_celsius(kLowestCelsius, unit), from_celsius(kHighestCelsius, unit));
    box->setSuffix(unit_suffix(unit));
  }
}

void IsothermPanel::propose_limits(double low, double high) {
  _low->setValue(low);
  _high->setValue(high);
}

void IsothermPanel::set_image_open(bool open) {
  for (QWidget* widget : std::initializer_list<QWidget*>{_kind, _color_button, _add, _low, _high})
    widget->setEnabled(open);
}

IsothermRequest IsothermPanel::request() const {
  IsothermRequest result;
  result.kind = static_cast<IsothermKind>(_kind->currentData().toInt());
  result.low = _low->value();
  result.high = _high->value();
  // Ends typed as 30 and 20 are sent as 20 and 30. For the other kinds high is just what the
  // hidden box holds and has no meaning.
  if (result.kind == IsothermKind::INTERVAL && result.high < result.low) std::swap(result.low, result.high);
  result.color = _color;
  return result;
}

void IsothermPanel::edit(size_t id) {
  const auto row = std::find_if(_entries.begin(), _entries.end(),
                                [id](const IsothermListEntry& entry) { return entry.id == id; });
  // An unknown id or a kind the add row does not offer changes nothing, not even an editing
  // already begun.
  if (row == _entries.end() || !row->editable) return;
  const IsothermRequest& values = *row->editable;
  _kind->setCurrentIndex(_kind->findData(static_cast<int>(values.kind)));  // sets the kind's colour
  _low->setValue(values.low);
  _high->setValue(values.high);
  // Has to follow the kind change, or the default colour would replace the isotherm's own.
  set_color(values.color);
  _editing = id;
  _add->setText(ui_text("inspect.isotherm_apply"));
}

void IsothermPanel::set_color(const QColor& color) {
  _color = color;
  _color_button->setStyleSheet(QStringLiteral("QPushButton { %1 }").arg(swatch_style(color)));
}

void IsothermPanel::_on_kind_changed() {
  const auto kind = static_cast<IsothermKind>(_kind->currentData().toInt());
  const bool interval = kind == IsothermKind::INTERVAL;
  // The hidden box keeps its value, so going to another kind and back loses no limit.
  _to_label->setVisible(interval);
  _high->setVisible(interval);
  set_color(default_isotherm_color(kind));
}

void IsothermPanel::_choose_color() {
  const QColor chosen = QColorDialog::getColor(_color, this, ui_text("inspect.isotherm_color"));
  // A cancelled dialog returns an invalid colour, and the present one stays.
  if (chosen.isValid()) set_color(chosen);
}

void IsothermPanel::set_entries(const std::vector<IsothermListEntry>& entries) {
  _entries = entries;
  // The isotherm loaded for editing may be gone from the new list, so the button goes back to
  // adding.
  _editing.reset();
  _add->setText(ui_text("inspect.isotherm_add"));
  // takeAt hands the item over to the caller and returns null once the layout is empty. Deleting
  // the item does not delete its widget, which needs its own deletion.
  while (QLayoutItem* item = _list_layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Hidden at once because the deferred deletion waits for the event loop; until then the old
      // rows would still show beside the new.
      widget->hide();
      widget->deleteLater();  // a row's button may be running the current handler
    }
    delete item;
  }
  for (const IsothermListEntry& entry : entries) {
    auto* row = new QWidget(this);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 1, 0, 1);
    row_layout->setSpacing(6);
    auto* swatch = new QLabel(row);
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(swatch_style(entry.color));
    auto* text = new QLabel(entry.description, row);
    text->setStyleSheet(panel_value_style(color("fg_primary")));
    auto* remove = new QPushButton(QStringLiteral("\u2715"), row);
    remove->setToolTip(ui_text("inspect.isotherm_remove"));
    remove->setAccessibleName(ui_text("inspect.isotherm_remove"));
    remove->setFixedSize(26, 22);
    // Copied for the lambdas, which outlive the loop's entry.
    const size_t id = entry.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { emit remove_requested(id); });
    auto* change = new QPushButton(QStringLiteral("\u270E"), row);
    change->setToolTip(ui_text("inspect.isotherm_edit"));
    change->setAccessibleName(ui_text("inspect.isotherm_edit"));
    change->setFixedSize(26, 22);
    change->setEnabled(entry.editable.has_value());
    connect(change, &QPushButton::clicked, this, [this, id] { edit(id); });
    row_layout->addWidget(swatch);
    row_layout->addWidget(text, 1);
    row_layout->addWidget(change);
    row_layout->addWidget(remove);
    _list_layout->addWidget(row);
  }
  _none->setVisible(entries.empty());
}

}  // namespace quarn::viewer
