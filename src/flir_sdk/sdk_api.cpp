#include "flir_sdk/sdk_api.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_loader.h"

namespace flir_sdk {
namespace {

// A string literal can't be a template argument, but a class with a public character array can.
template <size_t N>
struct FunctionName {
  constexpr FunctionName(const char (&name)[N]) { std::copy_n(name, N, text); }
  char text[N];
};

[[noreturn]] void throw_unavailable(const char* name) {
  const std::string reason =
      is_sdk_loaded() ? " is missing from the loaded SDK library" : " was called before the SDK was loaded";
  throw FLIRSDKError(std::string("SDK function ") + name + reason);
}

// One throwing function per interface name, with that function's signature.
template <typename Pointer, FunctionName Name>
struct StandIn;

// Taking the pointer type apart gives call() the same signature, so it is assigned without a cast.
template <typename Result, typename... Args, FunctionName Name>
struct StandIn<Result (*)(Args...), Name> {
  static Result call(Args...) { throw_unavailable(Name.text); }
};

SdkApi& table() {
  static SdkApi api = make_stand_in_api();
  return api;
}

}  // namespace

SdkApi make_stand_in_api() {
  SdkApi api;
#define QUARN_SDK_STAND_IN(name) api.name = &StandIn<decltype(api.name), #name>::call;
  ACS_FUNCTIONS(QUARN_SDK_STAND_IN)
#undef QUARN_SDK_STAND_IN
  return api;
}

SdkApi& sdk() {
  return table();
}

// The copy is taken before the table is overwritten. Nested scopes must end in reverse order to
// restore the right contents.
ScopedSdkApi::ScopedSdkApi(bool start_from_stand_ins) : saved_(table()) {
  if (start_from_stand_ins) table() = make_stand_in_api();
}

ScopedSdkApi::~ScopedSdkApi() {
  table() = saved_;
}

}  // namespace flir_sdk
