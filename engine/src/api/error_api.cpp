// Error model and string helpers of the C interface.
#include <string>

#include "api/api_guard.h"
#include "api/error_codes.h"
#include "api/string_objects.h"
#include "atlas_c_sdk.h"

using quarn::guarded;
using quarn::guarded_void;

extern "C" {

// Reading the last error does not reset it.
ACS_API ACS_Error ACS_getLastError(void) {
  return quarn::to_interface_error(quarn::last_error().code);
}

ACS_API int32_t ACS_getLastErrorCode(void) {
  return quarn::to_interface_code(quarn::last_error().code);
}

ACS_API const char* ACS_getLastErrorMessage(void) {
  const auto& error = quarn::last_error();
  // NULL needs both no error code and an empty text; a failure recorded without text gives ""
  // instead. The characters are not copied here, so the pointer is good only while the stored
  // message stays unchanged.
  return error.code == quarn::ErrorCode::none && error.message.empty() ? nullptr : error.message.c_str();
}

ACS_API ACS_String* ACS_getErrorMessage(ACS_Error error) {
  // Must not disturb the last error it is usually asked about.
  try {
    // Only the number in the argument is used. An unlisted number still yields an object, holding
    // "Unknown error", so NULL means that the string itself could not be created.
    return new ACS_String_{quarn::error_code_text(error.code)};
  } catch (...) {
    return nullptr;
  }
}

ACS_API const char* ACS_String_get(const ACS_String* string) {
  // The pointer leads into the object's own text and ends with ACS_String_free.
  return guarded<const char*>(nullptr, [&] { return quarn::require(string, "string").text.c_str(); });
}

ACS_API void ACS_String_free(ACS_String* string) {
  quarn::release(string);
}

ACS_API ACS_NativeString* ACS_NativeString_createFrom(const char* utf8) {
  return guarded<ACS_NativeString*>(nullptr, [&] {
    // The object's text is built straight from this pointer, so NULL has to be caught first; "" is
    // accepted.
    if (utf8 == nullptr) throw quarn::EngineError(quarn::ErrorCode::invalid_argument, "text is NULL");
    return new ACS_NativeString_{utf8};
  });
}

ACS_API const ACS_NativeChar* ACS_NativeString_get(const ACS_NativeString* string) {
  return guarded<const ACS_NativeChar*>(nullptr,
                                        [&] { return quarn::require(string, "native string").text.c_str(); });
}

ACS_API void ACS_NativeString_free(ACS_NativeString* string) {
  quarn::release(string);
}

}  // extern "C"
