// A file mapped read-only into memory. Its pages are read as they are
// touched, so opening a multi-gigabyte recording and reading one frame costs
// that frame's pages, not the file. Paths are UTF-8.
//
// The mapping shares the file: if another process shortens the file while it
// is mapped, touching the lost pages raises SIGBUS. Recordings are written to
// a temporary name and renamed (the old file stays intact for its readers),
// so this is limited to files cut by hand while open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "io/file_descriptor.h"

namespace quarn {

class MappedFile {
 public:
  MappedFile() noexcept = default;
  // Throws EngineError: ErrorCode::file_not_found when nothing is at the path,
  // ErrorCode::file_read when it cannot be read or mapped (a folder, a device,
  // no permission). An empty file maps to no bytes.
  static MappedFile open(const std::filesystem::path& path);
  // Maps `size` bytes of a file already open (see open_regular_file); the
  // mapping stays valid after `file` is closed. `path` names it in errors.
  static MappedFile map(const FileDescriptor& file, uint64_t size, const std::filesystem::path& path);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::span<const uint8_t> bytes() const noexcept { return {data_, size_}; }
  uint64_t size() const noexcept { return size_; }

 private:
  MappedFile(const uint8_t* data, size_t size) noexcept : data_(data), size_(size) {}
  void unmap() noexcept;

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace quarn
