#pragma once
// The bound C interface: one function pointer per name of ACS_FUNCTIONS,
// typed from the prototype in atlas_c_sdk.h. Before loading (and for names
// the loaded library lacks) each pointer is a stand-in that throws
// FLIRSDKError naming the function. Tests replace entries with fakes under
// a ScopedSdkApi.
#include <atlas_c_sdk.h>
#include <atlas_c_sdk_functions.h>

namespace flir_sdk {

struct SdkApi {
#define QUARN_SDK_API_MEMBER(name) decltype(&::name) name = nullptr;
  ACS_FUNCTIONS(QUARN_SDK_API_MEMBER)
#undef QUARN_SDK_API_MEMBER
};

// The process-wide table every SDK call goes through.
SdkApi& sdk();

// A table whose every entry is the throwing stand-in.
SdkApi make_stand_in_api();

// Saves the table on construction and restores it on destruction; with
// `start_from_stand_ins` the table starts with every entry throwing, so a
// test sees exactly the calls it installs fakes for.
class ScopedSdkApi {
 public:
  explicit ScopedSdkApi(bool start_from_stand_ins = true);
  ~ScopedSdkApi();
  ScopedSdkApi(const ScopedSdkApi&) = delete;
  ScopedSdkApi& operator=(const ScopedSdkApi&) = delete;

 private:
  SdkApi saved_;
};

}  // namespace flir_sdk
