// Over the real engine: a session reads an image's state and temperatures
// once per revision and shares them; every change makes a new revision whose
// state shows it, while a state already handed out stays as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine_samples.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/image_session.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;

// Counts whole-matrix reads across the engine boundary.
int matrix_reads = 0;
decltype(&ACS_ThermalImage_getValues) engine_get_values = nullptr;

void counted_get_values(const ACS_ThermalImage* image, double* buffer, size_t size,
                        const ACS_Rectangle* area) {
  ++matrix_reads;
  engine_get_values(image, buffer, size, area);
}

TEST(ImageSession, ReadsOncePerRevisionAndKeepsHandedOutStates) {
  REQUIRE_SAMPLE_AND_ENGINE(path, "sc660_IR_2412.jpg");
  const ScopedSdkApi restore(false);
  engine_get_values = sdk().ACS_ThermalImage_getValues;
  sdk().ACS_ThermalImage_getValues = counted_get_values;
  matrix_reads = 0;

  ImageSession session;
  session.emplace(path.string());
  const auto before = session.state();
  EXPECT_EQ(before->file, path.string());
  EXPECT_EQ(before->width, 640);
  EXPECT_EQ(session.state(), before);
  const auto temperatures = session.temperatures();
  EXPECT_EQ(session.temperatures(), temperatures);
  EXPECT_EQ(matrix_reads, 1);

  const uint64_t revision = session.revision();
  session.edit([](ThermalImage& image) { image.set_emissivity(0.5); });
  EXPECT_GT(session.revision(), revision);
  const auto after = session.state();
  ASSERT_TRUE(after->parameters && before->parameters);
  EXPECT_DOUBLE_EQ(after->parameters->emissivity, 0.5);
  EXPECT_NE(after->parameters->emissivity, before->parameters->emissivity);
  EXPECT_NE(after->statistics->max_temp, before->statistics->max_temp);
  EXPECT_NE(session.temperatures()->values(), temperatures->values());
  EXPECT_EQ(matrix_reads, 2);

  // A change that fails part-way may have changed the image: a new revision.
  const uint64_t failed_from = session.revision();
  EXPECT_THROW(session.edit([](ThermalImage& image) {
    image.set_emissivity(0.7);
    throw std::runtime_error("stopped half-way");
  }),
               std::runtime_error);
  EXPECT_GT(session.revision(), failed_from);
  EXPECT_DOUBLE_EQ(session.state()->parameters->emissivity, 0.7);

  session.reset();
  EXPECT_FALSE(session.has_value());
}

TEST(ImageSession, AFrameOfARecordingIsARevisionOfItsOwn) {
  REQUIRE_SAMPLE_AND_ENGINE(path, "sc660_SampleSEQ.seq");
  ImageSession session;
  session.open_sequence(path.string());
  ASSERT_TRUE(session.is_sequence());
  const auto first = session.state();
  EXPECT_EQ(first->file, path.string());
  const uint64_t revision = session.revision();
  session.select_frame(1);
  EXPECT_GT(session.revision(), revision);
  EXPECT_EQ(session.frame_index(), 1u);
  EXPECT_NE(session.state(), first);
  EXPECT_EQ(session.state()->file, path.string());

  // A frame that cannot be read leaves the one shown before.
  EXPECT_THROW(session.select_frame(1'000'000), FLIRSDKError);
  EXPECT_EQ(session.frame_index(), 1u);
  EXPECT_TRUE(session.has_value());
  EXPECT_EQ(session.state()->width, first->width);
}

}  // namespace
}  // namespace flir_sdk
