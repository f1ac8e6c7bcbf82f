#include "io/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  if (file_size == 0) return MappedFile{};
  if (file_size > std::numeric_limits<size_t>::max()) {
    throw EngineError(ErrorCode::file_read, path.string() + ": file too large");
  }
  const auto size = static_cast<size_t>(file_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (data == MAP_FAILED) throw EngineError(ErrorCode::file_read, describe(path, errno));
  return MappedFile(static_cast<const uint8_t*>(data), size);
}

void MappedFile::release_pages(uint64_t offset, uint64_t length) const noexcept {
  if (data_ == nullptr || offset >= size_) return;
  const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  // Whole pages inside the range only: the pages at its ends may hold
  // bytes of the neighbouring frames.
  const uint64_t start = (offset + page - 1) / page * page;
  const uint64_t end = std::min<uint64_t>(offset + length, size_) / page * page;
  if (end <= start) return;
  ::madvise(const_cast<uint8_t*>(data_) + start, end - start, MADV_DONTNEED);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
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
