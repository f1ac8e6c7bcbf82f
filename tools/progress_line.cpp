/*
 * Redraws a labelled bar in place on the error output at each update(), and ends the line on
 * destruction if anything was drawn.
 */
#include "progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace quarn_tool {

namespace {

constexpr size_t kBarWidth = 30;

}  // namespace

ProgressLine::ProgressLine(std::string label, size_t total)
    : label_(std::move(label)), total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
  if (drawn_) std::fputc('\n', stderr);
}

void ProgressLine::update(size_t done) {
  if (!shown_ || total_ == 0) return;
  // Rounds down: 50 of 200 fills 50 * 30 / 200 = 7 cells.
  const size_t filled = done * kBarWidth / total_;
  std::string bar(filled, '#');
  bar.append(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r%s [%s] %zu/%zu", label_.c_str(), bar.c_str(), done, total_);
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace quarn_tool
