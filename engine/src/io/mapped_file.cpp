/*
 * Owns one read-only mapping of a file and releases it exactly once. An object without bytes holds
 * a null pointer and size 0; empty files, moved-from objects and released ones all share that
 * state.
 */
#include "io/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "io/file_io.h"

namespace quarn {

namespace {

std::string describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

}  // namespace

MappedFile MappedFile::open(const std::filesystem::path& path) {
  uint64_t file_size = 0;
  const FileDescriptor file = open_regular_file(path, file_size);
  return map(file, file_size, path);
}

MappedFile MappedFile::map(const FileDescriptor& file, uint64_t file_size,
                           const std::filesystem::path& path) {
  // mmap rejects a length of 0, so an empty file never reaches it.
  if (file_size == 0) return MappedFile{};
  // Matters where size_t has 32 bits: the cast below would silently map only part of the file.
  if (file_size > std::numeric_limits<size_t>::max()) {
    throw EngineError(ErrorCode::file_read, path.string() + ": file too large");
  }
  const auto size = static_cast<size_t>(file_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (data == MAP_FAILED) throw EngineError(ErrorCode::file_read, describe(path, errno));
  return MappedFile(static_cast<const uint8_t*>(data), size);
}

// Emptying the source keeps its destructor from unmapping pages that now belong here.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this test a self-move would unmap the very pages it is meant to keep.
  if (this != &other) {
    unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  unmap();
}

void MappedFile::unmap() noexcept {
  if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace quarn
