#pragma once
// A one-line progress bar on the error output (done/total, files per second,
// time left), drawn only when the error output is a terminal. Every other
// text for the error output goes through message() so it never mixes with
// the bar. Used from one thread.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace quarn_tool {

class ProgressBar {
 public:
  // Draws only when `enabled` (typically: the error output is a terminal).
  // `unit` names what is counted in the rate ("files", "frames").
  ProgressBar(size_t total, bool enabled, std::FILE* stream = stderr, std::string unit = "files");
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `count` more items finished; redraws at most ten times a second.
  void advance(size_t count = 1);
  // Writes `text` (whole lines) above the bar.
  void message(const std::string& text);
  // Takes the bar off the line until the next advance() (before other
  // output to the same terminal).
  void hide() { clear(); }
  // Removes the bar for good (also done by the destructor).
  void finish();

  // The bar's text for `done` of `total` after `elapsed` seconds, e.g.
  // "[#######-------------]  35/100  12.5 files/s  0:05 left".
  static std::string line(size_t done, size_t total, double elapsed_seconds,
                          const std::string& unit = "files");

 private:
  void draw();
  void clear();

  size_t total_;
  size_t done_ = 0;
  bool enabled_;
  bool shown_ = false;
  std::FILE* stream_;
  std::string unit_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_;
};

// Whether the error output is a terminal.
bool error_output_is_terminal();

}  // namespace quarn_tool
