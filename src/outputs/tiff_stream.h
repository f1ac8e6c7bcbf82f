#pragma once
// A TIFF written by libtiff into memory, so that the caller decides how the
// bytes reach the disk (atomically, in a batch). libtiff's messages for the
// handle are kept with it rather than printed, and a failure throws them.
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace outputs {

class TiffError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TiffStream {
 public:
  // Opens a new little-endian classic TIFF for writing, with room for
  // `expected_bytes`. Throws TiffError.
  explicit TiffStream(size_t expected_bytes = 0);
  TiffStream(const TiffStream&) = delete;
  TiffStream& operator=(const TiffStream&) = delete;

  TIFF* tiff() const { return tiff_.get(); }
  // Throws TiffError with libtiff's last message when `ok` is false.
  void check(bool ok, const char* what) const;
  // Closes the file and hands over its bytes. Throws TiffError.
  std::vector<uint8_t> finish() &&;

 private:
  struct Close {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
  };

  static tmsize_t read(thandle_t self, void* buffer, tmsize_t size);
  static tmsize_t write(thandle_t self, void* buffer, tmsize_t size);
  static toff_t seek(thandle_t self, toff_t offset, int whence);
  static int close(thandle_t self);
  static toff_t size(thandle_t self);
  static int error(TIFF* tiff, void* self, const char* module, const char* format, va_list args);

  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
  std::string message_;  // libtiff's last error message
  std::unique_ptr<TIFF, Close> tiff_;
};

}  // namespace outputs
