// libjpeg reports errors by calling error_exit, which must not return. Every
// JPEG coder in the engine uses this one manager: it keeps libjpeg's message
// and jumps back to the setjmp of the function that drives the coder, which
// therefore must own no C++ object with a destructor.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace quarn {

struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's standard manager with error_exit replaced; returns the pointer
// to store in the coder's `err`.
jpeg_error_mgr* attach_jpeg_errors(JpegErrorManager& errors) noexcept;

// The manager of a coder that was given attach_jpeg_errors' result.
JpegErrorManager& jpeg_errors_of(j_common_ptr info) noexcept;

// Keeps libjpeg's message for the current error and jumps back.
[[noreturn]] void fail_jpeg(j_common_ptr info);

// Keeps `message` (a reason of our own) and jumps back.
[[noreturn]] void fail_jpeg_with(j_common_ptr info, const char* message);

}  // namespace quarn
