// The side panel's isotherm section: a row to add an isotherm (above, below
// or within an interval, with its colour) and the list of the image's
// isotherms, each with buttons that edit it in the add row (whose Add then
// applies the change) and remove it. The widget only shows and reports; the
// window changes the image.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "flir_sdk/enums.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quarn::viewer {

enum class IsothermKind { ABOVE, BELOW, INTERVAL };

// What the user asked to add; temperatures in the unit shown.
struct IsothermRequest {
  IsothermKind kind = IsothermKind::ABOVE;
  double low = 0.0;   // the cutoff of above and below; the interval's lower end
  double high = 0.0;  // the interval's upper end
  QColor color;
};

// One row of the list.
struct IsothermListEntry {
  size_t id = 0;
  QString description;  // "≥ 30.0°C", "≤ 20.0°C", "20.0°C … 30.0°C", or the kind's name
  QColor color;
  // The isotherm in the add row's terms, for editing it there; none for the
  // kinds the add row does not offer.
  std::optional<IsothermRequest> editable;
};

// The engine's defaults for a new isotherm of each kind.
QColor default_isotherm_color(IsothermKind kind);

class IsothermPanel : public QWidget {
  Q_OBJECT

 public:
  explicit IsothermPanel(QWidget* parent = nullptr);

  void set_entries(const std::vector<IsothermListEntry>& entries);
  // Suffix and starting values of the add row, in the current unit; with no
  // image the add row is disabled.
  void set_unit(flir_sdk::TemperatureUnit unit);
  void propose_limits(double low, double high);
  void set_image_open(bool open);

  IsothermRequest request() const;
  void set_color(const QColor& color);
  // Loads the row of `id` into the add row, whose button then applies the
  // change; a new list ends the editing.
  void edit(size_t id);
  // The isotherm being edited in the add row, if any.
  std::optional<size_t> editing() const { return _editing; }

  QComboBox* kind_box() const { return _kind; }
  QDoubleSpinBox* low_box() const { return _low; }
  QDoubleSpinBox* high_box() const { return _high; }
  QPushButton* add_button() const { return _add; }
  QPushButton* color_button() const { return _color_button; }
  // The list's rows as shown, top to bottom.
  const std::vector<IsothermListEntry>& entries() const { return _entries; }

 signals:
  void add_requested(const quarn::viewer::IsothermRequest& request);
  void change_requested(size_t id, const quarn::viewer::IsothermRequest& request);
  void remove_requested(size_t id);

 private:
  void _on_kind_changed();
  void _choose_color();

  QComboBox* _kind = nullptr;
  QDoubleSpinBox* _low = nullptr;
  QLabel* _to_label = nullptr;
  QDoubleSpinBox* _high = nullptr;
  QPushButton* _color_button = nullptr;
  QPushButton* _add = nullptr;
  QColor _color;
  QVBoxLayout* _list_layout = nullptr;
  QLabel* _none = nullptr;
  std::vector<IsothermListEntry> _entries;
  std::optional<size_t> _editing;
};

}  // namespace quarn::viewer
