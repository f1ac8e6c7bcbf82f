/*
 * Routes a libjpeg failure back to the coder's setjmp: both fail functions store a text in the
 * manager and then jump, so the coder must have called setjmp before its first libjpeg call that
 * can fail.
 */
#include "render/jpeg_error_manager.h"

namespace quarn {

jpeg_error_mgr* attach_jpeg_errors(JpegErrorManager& errors) noexcept {
  jpeg_error_mgr* base = jpeg_std_error(&errors.base);
  // Set after jpeg_std_error, which fills in every handler and would overwrite it.
  base->error_exit = fail_jpeg;
  return base;
}

JpegErrorManager& jpeg_errors_of(j_common_ptr info) noexcept {
  // `base` is the first member, so the manager starts where libjpeg's does.
  return *reinterpret_cast<JpegErrorManager*>(info->err);
}

void fail_jpeg(j_common_ptr info) {
  JpegErrorManager& errors = jpeg_errors_of(info);
  info->err->format_message(info, errors.message);
  std::longjmp(errors.jump, 1);
}

void fail_jpeg_with(j_common_ptr info, const char* message) {
  JpegErrorManager& errors = jpeg_errors_of(info);
  std::snprintf(errors.message, sizeof errors.message, "%s", message);
  std::longjmp(errors.jump, 1);
}

}  // namespace quarn
