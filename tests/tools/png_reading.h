#pragma once
// Reads a PNG file the render command wrote, as packed RGBA rows.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace quarn_tool_test {

struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // 4 * width bytes a row; empty when unreadable

  const uint8_t* pixel(uint32_t x, uint32_t y) const { return rgba.data() + 4 * (size_t{y} * width + x); }
};

Picture read_png(const std::filesystem::path& path);

}  // namespace quarn_tool_test
