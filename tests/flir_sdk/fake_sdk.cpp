/*
 * Puts an in-memory engine behind the SDK function table, so the access layer can be tested
 * without the native library. A FakeSdkScope creates the state object and fills the table with
 * lambdas. These capture nothing, as plain function pointers require, and reach the state through
 * fake(). Stubs log their calls there, answer from values a test has set, and store arguments for
 * later checks. install_render_fakes adds the rendering, scale, palette and fusion entries, whose
 * stubs also need a living scope when called.
 */
#include "fake_sdk.h"

#include <algorithm>
#include <cstring>

#include "flir_sdk/errors.h"

namespace flir_sdk::testing {
namespace {

// The one state object that all stubs share, null outside a scope. Scopes must not overlap: a
// second one would replace the pointer, and whichever ends first would null it for both.
FakeSdk* current = nullptr;
// Serves as a tag and is never read through: ACS_String_get recognises it by comparing addresses.
ACS_String* const kErrorString = handle<ACS_String>(900);

}  // namespace

FakeSdk& fake() {
  return *current;
}

size_t FakeSdk::count(const std::string& name) const {
  return std::count(calls.begin(), calls.end(), name);
}

// Gives the position of the first call of that name, or -1 if there was none. Since -1 is below
// any real position, a test that compares two positions should also check that the earlier call
// happened.
long FakeSdk::index_of(const std::string& name) const {
  const auto it = std::find(calls.begin(), calls.end(), name);
  return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}

// The path is logged before the missing-file check, so failed reads are listed too. An empty
// missing_path switches the failure off; any other path yields the same bytes.
std::vector<uint8_t> read_fake_file(const std::string& path) {
  fake().file_reads.push_back(path);
  if (!fake().missing_path.empty() && path == fake().missing_path)
    throw FLIRSDKError("File not found (No such file or directory)");
  return fake().file_bytes;
}

// A new state object for each scope keeps logs and settings from leaking between tests. The file
// reader is handed over before that object exists, so no file may be read until the constructor is
// done.
FakeSdkScope::FakeSdkScope() : files_(read_fake_file) {
  current = new FakeSdk();
  SdkApi& api = sdk();
  api.ACS_getLastError = [] { return ACS_Error{fake().error_code, nullptr}; };
  api.ACS_getLastErrorMessage = []() -> const char* {
    return fake().error_detail ? fake().error_detail->c_str() : nullptr;
  };
  // Without an error text this returns null, which leaves the caller no object to free; with one
  // it returns the tag, which the caller is expected to give back.
  api.ACS_getErrorMessage = [](ACS_Error) -> ACS_String* {
    fake().calls.push_back("ACS_getErrorMessage");
    return fake().error_text ? kErrorString : nullptr;
  };
  // Two kinds of string arrive here. The tag stands for the current error text, while any other
  // pointer is really a char pointer in disguise, such as the warnings text, and is cast back.
  api.ACS_String_get = [](const ACS_String* s) -> const char* {
    return s == kErrorString ? fake().error_text->c_str() : reinterpret_cast<const char*>(s);
  };
  api.ACS_String_free = [](ACS_String*) { fake().calls.push_back("ACS_String_free"); };
  api.ACS_NativeString_createFrom = [](const char* utf8) {
    fake().record("ACS_NativeString_createFrom");
    // There is one slot for native paths: a second creation replaces the first, and
    // ACS_NativeString_get returns the latest path whatever handle it is given.
    fake().last_native_path = utf8;
    return handle<ACS_NativeString>(800);
  };
  api.ACS_NativeString_get = [](const ACS_NativeString*) -> const ACS_NativeChar* {
    return fake().last_native_path.c_str();
  };
  api.ACS_NativeString_free = [](ACS_NativeString*) { fake().record("ACS_NativeString_free"); };
  api.ACS_ThermalImage_alloc = [] {
    fake().record("ACS_ThermalImage_alloc");
    return handle<ACS_ThermalImage>(1);
  };
  api.ACS_ThermalImage_openFromFile = [](ACS_ThermalImage*, const ACS_NativeChar*) {
    fake().record("ACS_ThermalImage_openFromFile");
  };
  api.ACS_ThermalImage_openFromMemory = [](ACS_ThermalImage*, const uint8_t* data, size_t size) {
    fake().record("ACS_ThermalImage_openFromMemory");
    // Copied, so a test can compare the bytes after the caller's buffer is gone.
    fake().opened_bytes.assign(data, data + size);
  };
  api.ACS_ThermalImage_getRecordData = [](const ACS_ThermalImage*, uint16_t, size_t, uint8_t*,
                                          size_t) -> size_t { return 0; };
  api.ACS_ThermalImage_getWarnings = [](const ACS_ThermalImage*) -> ACS_String* {
    fake().record("ACS_ThermalImage_getWarnings");
    // Points into the state's own string, so it holds only until that text changes. No warnings
    // means an empty string here, not null.
    return reinterpret_cast<ACS_String*>(const_cast<char*>(fake().warnings_text.c_str()));
  };
  api.ACS_ThermalImage_create = [](int32_t w, int32_t h) {
    fake().record("ACS_ThermalImage_create");
    // The size asked for becomes the size that getWidth and getHeight report, replacing whatever
    // the test had set.
    fake().width = w;
    fake().height = h;
    return handle<ACS_ThermalImage>(1);
  };
  api.ACS_ThermalImage_free = [](ACS_ThermalImage*) { fake().record("ACS_ThermalImage_free"); };
  api.ACS_ThermalImage_getWidth = [](const ACS_ThermalImage*) { return fake().width; };
  api.ACS_ThermalImage_getHeight = [](const ACS_ThermalImage*) { return fake().height; };
  api.ACS_ThermalImage_getValueAt = [](const ACS_ThermalImage*, int32_t, int32_t) {
    fake().record("ACS_ThermalImage_getValueAt");
    // The same value for any coordinates, including ones outside the image, so range checks have
    // to come from the caller.
    return ACS_ThermalValue{21.5, 0, 1};
  };
  api.ACS_ThermalImage_getValues = [](const ACS_ThermalImage*, double* buffer, size_t size,
                                      const ACS_Rectangle* area) {
    FakeSdk& f = fake();
    f.record("ACS_ThermalImage_getValues");
    // The area is read without a check, so callers must pass a rectangle even when they want the
    // whole image.
    f.last_area = *area;
    f.last_buffer_size = size;
    // The size is in bytes: 48 bytes hold six doubles. If a test supplied four values, the last
    // two elements are filled with 20.0.
    const size_t n = size / sizeof(double);
    for (size_t i = 0; i < n; ++i) buffer[i] = i < f.values.size() ? f.values[i] : 20.0;
  };
  api.ACS_ThermalImage_getStatistics = [](ACS_ThermalImage*) -> const ACS_ImageStatistics* {
    fake().record("ACS_ThermalImage_getStatistics");
    return fake().statistics_view ? handle<ACS_ImageStatistics>(2) : nullptr;
  };
  api.ACS_ImageStatistics_getHotSpot = [](const ACS_ImageStatistics*) { return fake().hot_spot; };
  api.ACS_ImageStatistics_getColdSpot = [](const ACS_ImageStatistics*) { return fake().cold_spot; };
  // The statistics array is ordered minimum, maximum, average, standard deviation, and a test that
  // fills it must keep to that order.
  api.ACS_ImageStatistics_getMin = [](const ACS_ImageStatistics*) {
    return ACS_ThermalValue{fake().statistics[0], 0, 1};
  };
  api.ACS_ImageStatistics_getMax = [](const ACS_ImageStatistics*) {
    return ACS_ThermalValue{fake().statistics[1], 0, 1};
  };
  api.ACS_ImageStatistics_getAverage = [](const ACS_ImageStatistics*) {
    return ACS_ThermalValue{fake().statistics[2], 0, 1};
  };
  api.ACS_ImageStatistics_getStandardDeviation = [](const ACS_ImageStatistics*) {
    return ACS_ThermalValue{fake().statistics[3], 0, 1};
  };
  api.ACS_ImageStatistics_getInvalidPixelCount = [](const ACS_ImageStatistics*) {
    return fake().invalid_pixels;
  };
  api.ACS_ImageStatistics_getOutOfRangePixelCount = [](const ACS_ImageStatistics*) {
    return fake().out_of_range_pixels;
  };
  api.ACS_ThermalImage_setTemperatureUnit = [](ACS_ThermalImage*, int32_t unit) {
    fake().record("ACS_ThermalImage_setTemperatureUnit");
    fake().last_int_arg = unit;
  };
  // Reads the slot the setter wrote, so a unit that was set can be read back.
  api.ACS_ThermalImage_getTemperatureUnit = [](const ACS_ThermalImage*) { return fake().last_int_arg; };
}

// Objects that call the SDK from their destructors must be gone by now, because the table keeps
// its stubs and these would find no state.
FakeSdkScope::~FakeSdkScope() {
  delete current;
  current = nullptr;
}

// Only fills table entries and does not touch the state itself. The handles form a chain:
// colorizer 10 gives its base view 11, that gives renderer 12, and the renderer gives picture 13.
void install_render_fakes() {
  SdkApi& api = sdk();
  api.ACS_ImageColorizer_alloc = [](ACS_ThermalImage*) {
    fake().record("ACS_ImageColorizer_alloc");
    return handle<ACS_ImageColorizer>(10);
  };
  api.ACS_ImageColorizer_free = [](ACS_ImageColorizer*) { fake().record("ACS_ImageColorizer_free"); };
  api.ACS_ImageColorizer_asColorizer = [](ACS_ImageColorizer*) {
    fake().record("ACS_ImageColorizer_asColorizer");
    return handle<ACS_Colorizer>(11);
  };
  api.ACS_Colorizer_asRenderer = [](ACS_Colorizer*) {
    fake().record("ACS_Colorizer_asRenderer");
    return handle<ACS_Renderer>(12);
  };
  api.ACS_Renderer_setOutputColorSpace = [](ACS_Renderer*, int32_t space) {
    fake().record("ACS_Renderer_setOutputColorSpace");
    fake().int_args["colorSpace"].push_back(space);
  };
  api.ACS_Colorizer_setAutoScale = [](ACS_Colorizer*, bool enabled) {
    fake().record("ACS_Colorizer_setAutoScale");
    fake().auto_scale_calls.push_back(enabled);
  };
  api.ACS_Renderer_update = [](ACS_Renderer*) { fake().record("ACS_Renderer_update"); };
  api.ACS_Renderer_getImage = [](ACS_Renderer*) -> const ACS_ImageBuffer* {
    fake().record("ACS_Renderer_getImage");
    return handle<ACS_ImageBuffer>(13);
  };
  api.ACS_ImageBuffer_getWidth = [](const ACS_ImageBuffer* b) {
    // Buffer 13 is the rendered picture; any other handle, such as 14 from ACS_ImageBuffer_alloc,
    // answers with the visual photo's size. Stride and pixel data are shared by both, so a test
    // sets them for the buffer it reads.
    return b == handle<ACS_ImageBuffer>(13) ? fake().picture_width : fake().visual_width;
  };
  api.ACS_ImageBuffer_getHeight = [](const ACS_ImageBuffer* b) {
    return b == handle<ACS_ImageBuffer>(13) ? fake().picture_height : fake().visual_height;
  };
  api.ACS_ImageBuffer_getStride = [](const ACS_ImageBuffer*) { return fake().picture_stride; };
  api.ACS_ImageBuffer_getBytesPerPixel = [](const ACS_ImageBuffer*) { return 4; };
  api.ACS_ImageBuffer_getData = [](const ACS_ImageBuffer*) -> const uint8_t* {
    return fake().picture_bytes.data();
  };
  api.ACS_ImageBuffer_alloc = [] {
    fake().record("ACS_ImageBuffer_alloc");
    return handle<ACS_ImageBuffer>(14);
  };
  api.ACS_ImageBuffer_free = [](ACS_ImageBuffer*) { fake().record("ACS_ImageBuffer_free"); };
  api.ACS_ThermalImage_getScale = [](ACS_ThermalImage*) -> ACS_Scale* {
    fake().record("ACS_ThermalImage_getScale");
    return fake().scale_view ? handle<ACS_Scale>(15) : nullptr;
  };
  api.ACS_Scale_getScaleMin = [](const ACS_Scale*) { return ACS_ThermalValue{18.5, 0, 1}; };
  api.ACS_Scale_getScaleMax = [](const ACS_Scale*) { return ACS_ThermalValue{36.25, 0, 1}; };
  api.ACS_Scale_setScale = [](ACS_Scale*, ACS_ThermalValue min, ACS_ThermalValue max) {
    fake().record("ACS_Scale_setScale");
    fake().scale_set = {min, max};
  };
  api.ACS_ThermalImage_getPalette = [](const ACS_ThermalImage*) -> ACS_Palette* {
    fake().record("ACS_ThermalImage_getPalette");
    // A palette can be missing in two ways: no object at all, or an object whose name is null. In
    // the second case there is still something to free.
    return fake().palette_object ? handle<ACS_Palette>(16) : nullptr;
  };
  api.ACS_Palette_getName = [](const ACS_Palette*) -> const char* {
    return fake().palette_name ? fake().palette_name->c_str() : nullptr;
  };
  api.ACS_Palette_free = [](ACS_Palette*) { fake().record("ACS_Palette_free"); };
  api.ACS_ThermalImage_getFusion = [](ACS_ThermalImage*) -> ACS_Fusion* {
    fake().record("ACS_ThermalImage_getFusion");
    return fake().fusion_view ? handle<ACS_Fusion>(17) : nullptr;
  };
  api.ACS_Fusion_getPictureInPicture = [](const ACS_Fusion*) {
    return ACS_Fusion_PipSettings{fake().pip_area, 0};
  };
  api.ACS_Fusion_setPictureInPicture = [](ACS_Fusion*, ACS_Fusion_PipSettings settings) {
    fake().record("ACS_Fusion_setPictureInPicture");
    // Logs the area without changing pip_area, so a later read still returns the original setting.
    // The list keeps the order, which lets a test follow a change and its reversal.
    fake().pip_set.push_back(settings.area);
  };
  api.ACS_Fusion_setFusionMode = [](ACS_Fusion*, int32_t mode) {
    fake().record("ACS_Fusion_setFusionMode");
    fake().int_args["fusionMode"].push_back(mode);
  };
  // Leaves the buffer untouched: its size and pixels come from the state through the ImageBuffer
  // stubs.
  api.ACS_Fusion_getVisualData = [](const ACS_Fusion*, ACS_ImageBuffer*) {
    fake().record("ACS_Fusion_getVisualData");
  };
}

}  // namespace flir_sdk::testing
