/*
 * Turns clicks, slider moves, shortcuts and timer ticks into requests for a frame index. They meet
 * in request, which checks the range and calls _on_frame_requested without touching the bar's own
 * position. That position advances when show_position is called, so playing steps on from the
 * frame last reported, not the one last asked for. Slider changes made by the code are kept
 * silent, otherwise each report would turn into a new request.
 */
#include "frame_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "handler_guard.h"
#include "theme.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Rates outside this band come from damaged time stamps; the timer stays usable.
constexpr double kMinRate = 0.1;
constexpr double kMaxRate = 240.0;
constexpr double kFallbackRate = 30.0;

enum class Media { first, previous, play, pause, next, last };

// Drawn in the theme's text colour: the style's own media icons are black,
// which vanishes on the dark theme.
QIcon media_icon(Media kind) {
  // The shapes below use coordinates on this 32-pixel grid; media_button shows the icon at half
  // that size.
  constexpr int kSize = 32;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(color("fg_primary")));
  // `x` is the left edge whichever way the triangle points; only tip and base swap sides.
  const auto triangle = [&](double x, bool pointing_right) {
    const double tip = pointing_right ? x + 10 : x;
    const double base = pointing_right ? x : x + 10;
    painter.drawPolygon(QPolygonF({QPointF(base, 8), QPointF(tip, 16), QPointF(base, 24)}));
  };
  const auto bar = [&](double x) { painter.drawRect(QRectF(x, 8, 3, 16)); };
  switch (kind) {
    case Media::first:
      bar(8);
      triangle(12, false);
      triangle(20, false);
      break;
    case Media::previous:
      triangle(8, false);
      triangle(16, false);
      break;
    case Media::play:
      painter.drawPolygon(QPolygonF({QPointF(10, 7), QPointF(24, 16), QPointF(10, 25)}));
      break;
    case Media::pause:
      painter.drawRect(QRectF(10, 8, 4, 16));
      painter.drawRect(QRectF(18, 8, 4, 16));
      break;
    case Media::next:
      triangle(6, true);
      triangle(14, true);
      break;
    case Media::last:
      triangle(2, true);
      triangle(10, true);
      bar(21);
      break;
  }
  return QIcon(pixmap);
}

QPushButton* media_button(QWidget* parent, Media kind) {
  auto* button = new QPushButton(parent);
  button->setIcon(media_icon(kind));
  button->setIconSize(QSize(16, 16));
  button->setFlat(true);
  // A focused button would react to Space itself, the key that add_keys binds to play and pause.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(28, 22);
  return button;
}

}  // namespace

QString format_frame_time(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  // Rounding to whole milliseconds before splitting lets the carry reach the minutes: 59.9996 s
  // becomes 60000 ms and reads 1:00.000, not 0:60.000.
  const auto milliseconds = static_cast<long long>(std::llround(seconds * 1000.0));
  const long long minutes = milliseconds / 60000;
  const long long rest = milliseconds % 60000;
  return QStringLiteral("%1:%2.%3")
      .arg(minutes)
      .arg(rest / 1000, 2, 10, QLatin1Char('0'))
      .arg(rest % 1000, 3, 10, QLatin1Char('0'));
}

FrameBar::FrameBar(QWidget* parent) : QWidget(parent) {
  setStyleSheet(
      QStringLiteral("QWidget { background-color: %1; }"
                     "QLabel { color: %2; font-size: 11px; }"
                     "QPushButton:hover { background-color: %3; border-radius: 3px; }"
                     "QSlider::groove:horizontal { height: 4px; background: %4; border-radius: 2px; }"
                     "QSlider::sub-page:horizontal { background: %5; border-radius: 2px; }"
                     "QSlider::handle:horizontal { width: 10px; margin: -5px 0; background: %2;"
                     " border-radius: 5px; }")
          .arg(color("bg_panel"), color("fg_primary"), color("highlight"), color("surface2"),
               color("fg_accent")));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->setSpacing(2);
  _btn_first = media_button(this, Media::first);
  _btn_previous = media_button(this, Media::previous);
  _btn_play = media_button(this, Media::play);
  _btn_next = media_button(this, Media::next);
  _btn_last = media_button(this, Media::last);
  for (QPushButton* button : {_btn_first, _btn_previous, _btn_play, _btn_next, _btn_last}) {
    layout->addWidget(button);
  }
  _slider = new QSlider(Qt::Horizontal, this);
  _slider->setFocusPolicy(Qt::NoFocus);
  _slider->setMinimum(0);
  layout->addSpacing(4);
  layout->addWidget(_slider, 1);
  layout->addSpacing(4);
  _position_label = new QLabel(this);
  layout->addWidget(_position_label);
  layout->addSpacing(8);
  _time_label = new QLabel(this);
  layout->addWidget(_time_label);

  connect(_btn_first, &QPushButton::clicked, this, guarded([this](bool) { request_first(); }));
  connect(_btn_previous, &QPushButton::clicked, this, guarded([this](bool) { request_step(-1); }));
  connect(_btn_play, &QPushButton::clicked, this, guarded([this](bool) { toggle_playing(); }));
  connect(_btn_next, &QPushButton::clicked, this, guarded([this](bool) { request_step(1); }));
  connect(_btn_last, &QPushButton::clicked, this, guarded([this](bool) { request_last(); }));
  connect(_slider, &QSlider::valueChanged, this, guarded([this](int value) {
            // A negative value would turn into a huge index when converted to size_t.
            if (value >= 0) request(static_cast<size_t>(value));
          }));
  connect(&_timer, &QTimer::timeout, this, [this] { run_guarded([this] { on_timer(); }); });
  // Qt's default coarse timer may be off by some percent of the interval, which would make playing
  // uneven.
  _timer.setTimerType(Qt::PreciseTimer);

  // Needs the buttons to exist, as it sets their tooltips and the play icon.
  retranslate();
  setVisible(false);
}

void FrameBar::set_frames(size_t count, double frames_per_second) {
  _timer.stop();
  // Cleared first because grow never lowers the count: without this, a file of 10 frames opened
  // after one of 500 would still show 500.
  _count = 0;
  _index = 0;
  _seconds = 0.0;
  set_rate(frames_per_second);
  grow(count, true);
}

// Only raises the count, so a late or smaller number is harmless. An incomplete index keeps the
// bar visible even with one frame or none so far.
void FrameBar::grow(size_t count, bool complete) {
  _count = std::max(_count, count);
  {
    // Lowering the maximum can move the slider's value, which would otherwise signal and request a
    // frame.
    const QSignalBlocker blocker(_slider);
    _slider->setMaximum(_count > 1 ? static_cast<int>(std::min<size_t>(_count - 1, INT32_MAX)) : 0);
  }
  const bool shown = _count > 1 || !complete;
  setVisible(shown);
  for (QAction* key : _keys) key->setEnabled(shown);
  // The total in the label and the next and last buttons depend on the count, so they are
  // refreshed although the frame is the same.
  show_position(_index, _seconds);
}

void FrameBar::set_rate(double frames_per_second) {
  double rate =
      std::isfinite(frames_per_second) && frames_per_second > 0.0 ? frames_per_second : kFallbackRate;
  // A rate of 0 falls back to 30 and gives 33 ms; a rate of 1000 is cut to 240 and gives 4 ms.
  rate = std::clamp(rate, kMinRate, kMaxRate);
  _timer.setInterval(static_cast<int>(std::lround(1000.0 / rate)));
  update_play_button();
}

void FrameBar::show_position(size_t index, double seconds) {
  _index = index;
  _seconds = seconds;
  {
    // The slider only follows here; a signal would ask again for the frame just shown.
    const QSignalBlocker blocker(_slider);
    _slider->setValue(static_cast<int>(std::min<size_t>(index, INT32_MAX)));
  }
  _position_label->setText(ui_text(
      "frames.position", {{"current", std::to_string(index + 1)}, {"total", std::to_string(_count)}}));
  _time_label->setText(format_frame_time(seconds));
  _btn_first->setEnabled(index > 0);
  _btn_previous->setEnabled(index > 0);
  // Written as index + 1 because _count - 1 would wrap around for a count of 0.
  _btn_next->setEnabled(index + 1 < _count);
  _btn_last->setEnabled(index + 1 < _count);
}

// With one frame or none, a wish to play leaves the timer stopped and the button on play.
void FrameBar::set_playing(bool playing) {
  if (playing && _count > 1) {
    // Playing from the last frame starts over.
    if (_index + 1 >= _count) request(0);
    _timer.start();
  } else {
    _timer.stop();
  }
  // Comes after the timer calls, since the icon is chosen from the timer's state.
  update_play_button();
}

void FrameBar::request_first() {
  request(0);
}

void FrameBar::request_last() {
  if (_count > 0) request(_count - 1);
}

// Only the sign of `delta` matters: -5 also moves back one frame. The checks at both ends keep the
// unsigned index from wrapping below 0.
void FrameBar::request_step(int delta) {
  if (_count == 0) return;
  if (delta < 0 && _index == 0) return;
  if (delta > 0 && _index + 1 >= _count) return;
  request(delta < 0 ? _index - 1 : _index + 1);
}

void FrameBar::add_keys(QWidget* window) {
  const auto bind = [&](const QString& key, std::function<void()> handler) {
    auto* action = new QAction(window);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    // Sets the starting state only; grow switches the keys whenever the bar is shown or hidden.
    action->setEnabled(_count > 1);
    // The handler is moved into the slot because `bind` returns long before the key is pressed.
    connect(action, &QAction::triggered, this, guarded([handler = std::move(handler)](bool) { handler(); }));
    window->addAction(action);
    _keys.push_back(action);
  };
  bind(QStringLiteral("Space"), [this] { toggle_playing(); });
  bind(QStringLiteral("Home"), [this] { request_first(); });
  bind(QStringLiteral("End"), [this] { request_last(); });
}

void FrameBar::retranslate() {
  _btn_first->setToolTip(ui_text("frames.first") + QStringLiteral(" (Home)"));
  _btn_previous->setToolTip(ui_text("frames.previous"));
  _btn_next->setToolTip(ui_text("frames.next"));
  _btn_last->setToolTip(ui_text("frames.last") + QStringLiteral(" (End)"));
  update_play_button();
  // The position text comes from the catalogue too, so it is rebuilt with the stored index and
  // time.
  if (_count > 0) show_position(_index, _seconds);
}

// Does nothing for an index outside the frames or while no callback is set, so callers need not
// check for the callback.
void FrameBar::request(size_t index) {
  if (index >= _count || !_on_frame_requested) return;
  _on_frame_requested(index);
}

void FrameBar::on_timer() {
  // With three frames, playing from the first requests 1 and 2, and the tick after that stops.
  // Stopping through set_playing also puts the play icon back.
  if (_index + 1 >= _count) {
    set_playing(false);
    return;
  }
  request(_index + 1);
}

void FrameBar::update_play_button() {
  const bool is_playing = _timer.isActive();
  _btn_play->setIcon(media_icon(is_playing ? Media::pause : Media::play));
  _btn_play->setToolTip(ui_text(is_playing ? "frames.pause" : "frames.play") + QStringLiteral(" (Space)"));
}

}  // namespace quarn::viewer
