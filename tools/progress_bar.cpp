/*
 * Keeps a count of finished items and one status line on a stream that overwrites itself.
 * advance() adds to the count and redraws through draw(), which formats its text with line();
 * message() and finish() first erase the bar through clear(). The flag shown_ tells whether the
 * bar is on the line, so a second clear() writes nothing and an advance() after hide() redraws at
 * once.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cmath>
#include <utility>

namespace quarn_tool {
namespace {

constexpr size_t kBarWidth = 24;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Rounds to whole seconds first: 65 gives "1:05" and 3725 gives "1:02:05".
std::string duration_text(double seconds) {
  const long total = std::lround(seconds);
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace

bool error_output_is_terminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

ProgressBar::ProgressBar(size_t total, bool enabled, std::FILE* stream, std::string unit)
    : total_(total),
      enabled_(enabled),
      stream_(stream),
      unit_(std::move(unit)),
      start_(std::chrono::steady_clock::now()) {
  if (enabled_) draw();
}

ProgressBar::~ProgressBar() {
  finish();
}

std::string ProgressBar::line(size_t done, size_t total, double elapsed_seconds, const std::string& unit) {
  // 35 of 100 fills 35 * 24 / 100 = 8 cells. A total of zero shows a full bar and avoids the
  // division; done must not exceed total, or the unsigned subtraction below wraps.
  const size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
  std::string text = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] ";
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  // Pads the count to its widest form so the text after it does not shift: for a total of 100 that
  // is 7 characters, and "35/100" gets one space.
  text += std::string(2 * std::to_string(total).size() + 1 - count.size(), ' ') + count;
  if (done == 0 || elapsed_seconds <= 0.0) return text;
  const double rate = done / elapsed_seconds;
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "  %.1f %s/s  %s left", rate, unit.c_str(),
                duration_text((total - done) / rate).c_str());
  return text + numbers;
}

void ProgressBar::advance(size_t count) {
  done_ += count;
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last item skips the interval, so the bar does not stop short of the total.
  if (!shown_ || done_ == total_ || now - last_draw_ >= kRedrawInterval) draw();
}

void ProgressBar::message(const std::string& text) {
  clear();
  std::fputs(text.c_str(), stream_);
  // The text must end with a newline, since drawing starts with a carriage return and would
  // overwrite an unfinished line.
  if (enabled_) draw();
  std::fflush(stream_);
}

void ProgressBar::finish() {
  clear();
  enabled_ = false;
}

void ProgressBar::draw() {
  last_draw_ = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(last_draw_ - start_).count();
  std::fprintf(stream_, "\r%s\033[K", line(done_, total_, elapsed, unit_).c_str());
  std::fflush(stream_);
  shown_ = true;
}

void ProgressBar::clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace quarn_tool
