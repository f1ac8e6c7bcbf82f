/*
 * Lets libtiff write a TIFF into a byte vector instead of a file. The constructor opens a client
 * handle whose callbacks get the stream itself as their handle, and libtiff then writes, seeks and
 * reads back through them. bytes_ holds the file's content and position_ the one offset that read,
 * write and seek share. Errors land in message_, which check puts into the exception it throws.
 * finish comes last: it flushes, closes and moves the bytes out.
 */
#include "outputs/tiff_stream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace outputs {
namespace {

// Larger than any temperature image; a seek or write past it is a bug.
constexpr uint64_t kMostBytes = uint64_t{1} << 32;

// Frees the options on every way out of the constructor, a throw included. libtiff needs them only
// during the open call.
struct Options {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  ~Options() { TIFFOpenOptionsFree(options); }
};

// A nonzero return tells libtiff the message is dealt with, so its global handler, which prints to
// stderr, is not called.
int ignore_warning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

// Zero means no mapping, so libtiff goes through read instead. A mapped pointer into bytes_ would
// dangle as soon as the vector grew.
int no_map(thandle_t, void**, toff_t*) {
  return 0;
}

void no_unmap(thandle_t, void*, toff_t) {}

}  // namespace

TiffStream::TiffStream(size_t expected_bytes) {
  bytes_.reserve(expected_bytes);
  Options options;
  if (options.options == nullptr) throw TiffError("cannot write the TIFF: out of memory");
  TIFFOpenOptionsSetErrorHandlerExtR(options.options, &TiffStream::error, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options.options, &ignore_warning, nullptr);
  // libtiff keeps `this` for the callbacks, so the stream must stay at its address while the
  // handle is open. The name only shows up in messages.
  tiff_.reset(TIFFClientOpenExt("temperatures.tif", "wl", this, &TiffStream::read, &TiffStream::write,
                                &TiffStream::seek, &TiffStream::close, &TiffStream::size, &no_map, &no_unmap,
                                options.options));
  check(tiff_ != nullptr, "open");
}

void TiffStream::check(bool ok, const char* what) const {
  if (ok) return;
  throw TiffError(std::string("cannot write the TIFF (") + what + ")" +
                  (message_.empty() ? std::string() : ": " + message_));
}

std::vector<uint8_t> TiffStream::finish() && {
  // TIFFClose returns nothing, so a failed last write can be noticed only by flushing first. The
  // handle is then closed before the move, as closing may still call write.
  check(TIFFFlush(tiff_.get()) == 1, "flush");
  tiff_.reset();
  return std::move(bytes_);
}

tmsize_t TiffStream::read(thandle_t self, void* buffer, tmsize_t size) {
  auto& s = *static_cast<TiffStream*>(self);
  if (size < 0 || s.position_ >= s.bytes_.size()) return 0;
  const uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(size), s.bytes_.size() - s.position_);
  std::memcpy(buffer, s.bytes_.data() + s.position_, count);
  s.position_ += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t TiffStream::write(thandle_t self, void* buffer, tmsize_t size) {
  auto& s = *static_cast<TiffStream*>(self);
  // Seek and write both keep position_ at or below kMostBytes, so the subtraction cannot wrap.
  if (size < 0 || static_cast<uint64_t>(size) > kMostBytes - s.position_) return -1;
  const uint64_t end = s.position_ + static_cast<uint64_t>(size);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // Appended, mostly: without first filling the new room with zeros.
  const uint64_t inside =
      s.position_ < s.bytes_.size() ? std::min(end, uint64_t{s.bytes_.size()}) - s.position_ : 0;
  // A write beyond the end fills the gap with zeros, as a file would. For a write across the end,
  // take 10 bytes stored, position 8 and size 5: inside is 2, so two bytes are overwritten, three
  // are appended and the size becomes 13.
  if (s.position_ > s.bytes_.size()) s.bytes_.resize(s.position_);
  std::memcpy(s.bytes_.data() + s.position_, bytes, inside);
  s.bytes_.insert(s.bytes_.end(), bytes + inside, bytes + size);
  s.position_ = end;
  return size;
}

toff_t TiffStream::seek(thandle_t self, toff_t offset, int whence) {
  auto& s = *static_cast<TiffStream*>(self);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = s.position_;
  if (whence == SEEK_END) base = s.bytes_.size();
  // The offset is tested alone first so that the sum cannot wrap. A negative offset arrives as a
  // huge unsigned value and is refused here too.
  if (offset > kMostBytes || base + offset > kMostBytes) return static_cast<toff_t>(-1);
  s.position_ = base + offset;
  return s.position_;
}

int TiffStream::close(thandle_t) {
  return 0;
}

toff_t TiffStream::size(thandle_t self) {
  return static_cast<TiffStream*>(self)->bytes_.size();
}

int TiffStream::error(TIFF*, void* self, const char* module, const char* format, va_list args) {
  auto& s = *static_cast<TiffStream*>(self);
  char text[512];
  // Cuts a message at 511 characters and always ends it with a zero.
  std::vsnprintf(text, sizeof text, format, args);
  s.message_ = (module != nullptr && *module != '\0' ? std::string(module) + ": " : std::string()) + text;
  return 1;
}

}  // namespace outputs
