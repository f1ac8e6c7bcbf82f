#include "fff_parser/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace fff_parser {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void throw_file_error(const char* what, const std::filesystem::path& path) {
  const int error = errno != 0 ? errno : EIO;
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw_file_error("cannot open file", path);
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> block(1 << 16);
  while (true) {
    const std::size_t count = std::fread(block.data(), 1, block.size(), file.get());
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
    if (count < block.size()) break;
  }
  if (std::ferror(file.get())) throw_file_error("cannot read file", path);
  return bytes;
}

}  // namespace fff_parser
