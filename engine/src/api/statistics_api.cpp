// Image statistics: a view owned by the image, computed over all pixels in
// the image's current unit and refreshed after every parameter or unit change.
#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"

using quarn::guarded;

namespace {

// Value, unit and state, all 0. State 0 marks the value as absent, which tells it from a measured
// 0.0.
constexpr ACS_ThermalValue kNoValue{0.0, 0, 0};

// Common path of the four value getters: pick chooses one number from the statistics, and
// thermal_value adds what it needs from the image data. The numbers are fetched anew at each call,
// so the view itself holds no result that could grow old.
template <typename Pick>
ACS_ThermalValue statistic(const ACS_ImageStatistics* stats, Pick&& pick) {
  return guarded<ACS_ThermalValue>(kNoValue, [&] {
    const quarn::ImageData& data = quarn::data_of(stats);
    return quarn::thermal_value(pick(data.statistics()), data);
  });
}

}  // namespace

extern "C" {

ACS_API const ACS_ImageStatistics* ACS_ThermalImage_getStatistics(ACS_ThermalImage* image) {
  return guarded<const ACS_ImageStatistics*>(nullptr, [&] {
    // Has to come before *image is used below: opened is the step that checks the handle, and the
    // dereference has no test of its own.
    const quarn::ImageData& data = quarn::opened(image);
    data.statistics();  // reports an image without valid pixels here
    return quarn::statistics_view(*image);
  });
}

ACS_API ACS_ThermalValue ACS_ImageStatistics_getMin(const ACS_ImageStatistics* stats) {
  return statistic(stats, [](const quarn::ImageStatistics& s) { return s.min; });
}

ACS_API ACS_ThermalValue ACS_ImageStatistics_getMax(const ACS_ImageStatistics* stats) {
  return statistic(stats, [](const quarn::ImageStatistics& s) { return s.max; });
}

ACS_API ACS_ThermalValue ACS_ImageStatistics_getAverage(const ACS_ImageStatistics* stats) {
  return statistic(stats, [](const quarn::ImageStatistics& s) { return s.mean; });
}

ACS_API ACS_ThermalValue ACS_ImageStatistics_getStandardDeviation(const ACS_ImageStatistics* stats) {
  return statistic(stats, [](const quarn::ImageStatistics& s) { return s.std_dev; });
}

// The fallback (0, 0) is also a real pixel position, the first corner of the image, so only the
// last error shows that there is no hot spot to report.
ACS_API ACS_Point ACS_ImageStatistics_getHotSpot(const ACS_ImageStatistics* stats) {
  return guarded<ACS_Point>(ACS_Point{0, 0}, [&] {
    const quarn::ImageStatistics& s = quarn::data_of(stats).statistics();
    return ACS_Point{s.hot_x, s.hot_y};
  });
}

// As with the hot spot, (0, 0) can be a position or a failure.
ACS_API ACS_Point ACS_ImageStatistics_getColdSpot(const ACS_ImageStatistics* stats) {
  return guarded<ACS_Point>(ACS_Point{0, 0}, [&] {
    const quarn::ImageStatistics& s = quarn::data_of(stats).statistics();
    return ACS_Point{s.cold_x, s.cold_y};
  });
}

// An image without a single valid pixel makes statistics() throw, so the result is then 0 with an
// error set, not the number of all pixels.
ACS_API size_t ACS_ImageStatistics_getInvalidPixelCount(const ACS_ImageStatistics* stats) {
  return guarded<size_t>(0, [&] { return quarn::data_of(stats).statistics().invalid_pixels; });
}

ACS_API size_t ACS_ImageStatistics_getOutOfRangePixelCount(const ACS_ImageStatistics* stats) {
  return guarded<size_t>(0, [&] { return quarn::data_of(stats).statistics().out_of_range_pixels; });
}

}  // extern "C"
