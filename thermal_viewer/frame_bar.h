// The bar under the picture for a file with more than one frame: first,
// previous, play/pause, next and last, a slider over the frames, the position
// and the frame's time. It only asks for frames (_on_frame_requested); the
// window decodes and shows them and reports back with show_position. Playing
// runs on a timer at the file's rate, so the window never blocks.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QSlider;

namespace quarn::viewer {

class FrameBar : public QWidget {
 public:
  explicit FrameBar(QWidget* parent = nullptr);

  // Shows the bar for more than one frame and hides it otherwise; stops playing.
  void set_frames(size_t count, double frames_per_second);
  // A recording indexed in the background: more frames found (the bar stays
  // shown while more may come), and its rate once known.
  void grow(size_t count, bool complete);
  void set_rate(double frames_per_second);
  // The shown frame (0-based) and its time from the first frame, in seconds.
  void show_position(size_t index, double seconds);
  void set_playing(bool playing);
  bool playing() const { return _timer.isActive(); }
  void toggle_playing() { set_playing(!playing()); }
  // Asks for a frame relative to the shown one, or at an end.
  void request_first();
  void request_last();
  void request_step(int delta);
  // Space (play/pause), Home and End as shortcuts of `window`, active only
  // while the bar is shown, so they keep their usual meaning otherwise.
  void add_keys(QWidget* window);
  // Texts from the catalogue of the current language.
  void retranslate();

  size_t frame_count() const { return _count; }
  size_t frame_index() const { return _index; }

  // Called with the wanted frame index; the window shows it and calls show_position.
  std::function<void(size_t)> _on_frame_requested;

  QPushButton* _btn_first = nullptr;
  QPushButton* _btn_previous = nullptr;
  QPushButton* _btn_play = nullptr;
  QPushButton* _btn_next = nullptr;
  QPushButton* _btn_last = nullptr;
  QSlider* _slider = nullptr;
  QLabel* _position_label = nullptr;
  QLabel* _time_label = nullptr;

 private:
  void request(size_t index);
  void on_timer();
  void update_play_button();

  QTimer _timer;
  std::vector<QAction*> _keys;
  size_t _count = 0;
  size_t _index = 0;
  double _seconds = 0.0;
};

// "m:ss.mmm" for a frame's time from the first frame.
QString format_frame_time(double seconds);

}  // namespace quarn::viewer
