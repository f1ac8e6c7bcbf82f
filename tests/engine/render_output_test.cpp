// Rotation, output colour spaces and the visual-photo decoders.
#include <gtest/gtest.h>

#include <vector>

#include "api/image_buffer_object.h"
#include "api/render_codes.h"
#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "render/color_space.h"
#include "render/rotation.h"
#include "render/visual_photo.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

// Stores the number in the red channel, so after a rotation each pixel still tells where it came
// from. The numbers must fit in eight bits to stay distinct.
uint32_t marker(int i) {
  return pack_rgba(Rgb8{static_cast<uint8_t>(i), 0, 0});
}

// 3 x 2, pixel values 0..5 row by row:  0 1 2 / 3 4 5
RgbaImage three_by_two() {
  RgbaImage image;
  image.resize(3, 2);
  for (int i = 0; i < 6; ++i) image.pixels[i] = marker(i);
  return image;
}

TEST(Rotation, RotatesClockwiseByTheFourCodes) {
  // order lists, for each output pixel row by row, the number of the source pixel that must end up
  // there.
  struct Case {
    int32_t code;
    int width;
    int height;
    std::vector<int> order;
  };
  const Case cases[] = {
      {0, 3, 2, {0, 1, 2, 3, 4, 5}},
      {1, 2, 3, {3, 0, 4, 1, 5, 2}},  // 90 clockwise: the bottom row becomes the left column
      {2, 3, 2, {5, 4, 3, 2, 1, 0}},
      {3, 2, 3, {2, 5, 1, 4, 0, 3}},
  };
  for (const auto& c : cases) {
    // Rotation changes the image in place, size included, so each case starts from a new one.
    auto image = three_by_two();
    rotate_clockwise(image, c.code);
    EXPECT_EQ(image.width, c.width) << "code " << c.code;
    EXPECT_EQ(image.height, c.height) << "code " << c.code;
    for (size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(image.pixels[i], marker(c.order[i])) << "code " << c.code;
  }
  // The codes just outside 0..3 must be refused.
  EXPECT_FALSE(is_rotation_code(4));
  EXPECT_FALSE(is_rotation_code(-1));
}

TEST(ColorSpace, ConvertsToEveryByteOrder) {
  RgbaImage image;
  image.resize(1, 1);
  // Three different channel values, so a swapped byte order cannot go unnoticed.
  image.pixels[0] = pack_rgba(Rgb8{200, 100, 50});
  struct Case {
    int32_t space;
    std::vector<uint8_t> bytes;
  };
  // Gray is 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124. Cb and Cr are offset by 128, which gives
  // 86 and 182. For HSV the hue of 20 degrees becomes 20 / 360 * 255 = 14, the saturation 150 /
  // 200 * 255 = 191, and the value is the largest channel, 200.
  const Case cases[] = {
      {ACS_COLOR_SPACE_RGBA, {200, 100, 50, 255}},
      {ACS_COLOR_SPACE_RGB, {200, 100, 50}},
      {ACS_COLOR_SPACE_BGRA, {50, 100, 200, 255}},
      {ACS_COLOR_SPACE_BGR, {50, 100, 200}},
      {ACS_COLOR_SPACE_GRAY, {124}},
      {ACS_COLOR_SPACE_YCBCR_JFIF, {124, 86, 182}},
      {ACS_COLOR_SPACE_HSV, {14, 191, 200}},
  };
  for (const auto& c : cases) {
    ACS_ImageBuffer_ out;
    convert_to_color_space(image, *quarn::color_space_from_code(c.space), out);
    EXPECT_EQ(out.data, c.bytes) << "space " << c.space;
    EXPECT_EQ(out.bytes_per_pixel, static_cast<int32_t>(c.bytes.size()));
    // With an image one pixel wide the stride equals the bytes per pixel, which shows that rows
    // are not padded.
    EXPECT_EQ(out.stride, static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(quarn::to_interface_code(out.color_space), c.space);
  }
  ACS_ImageBuffer_ out;
  // The undefined code can be looked up but names no byte layout, so the conversion has to throw.
  EXPECT_THROW(convert_to_color_space(image, *quarn::color_space_from_code(ACS_COLOR_SPACE_UNDEFINED), out),
               EngineError);
}

// Two flat halves, reddish on the left and bluish on the right.
RgbaImage checker(int width, int height) {
  RgbaImage image;
  image.resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.at(x, y) = pack_rgba(x < width / 2 ? Rgb8{220, 40, 40} : Rgb8{30, 60, 200});
  }
  return image;
}

TEST(VisualPhoto, DecodesJpeg) {
  const auto decoded = decode_visual_photo(test::encode_jpeg(checker(32, 16)));
  ASSERT_EQ(decoded.width, 32);
  ASSERT_EQ(decoded.height, 16);
  // Both samples are far from the colour change at x = 16, where JPEG compression smears the
  // colours. The tolerance of 12 covers the remaining loss.
  const Rgb8 left = unpack_rgb(decoded.at(4, 8));
  const Rgb8 right = unpack_rgb(decoded.at(28, 8));
  EXPECT_NEAR(left.r, 220, 12);
  EXPECT_NEAR(left.b, 40, 12);
  EXPECT_NEAR(right.b, 200, 12);
}

TEST(VisualPhoto, PngChannelsAreYCbCr) {
  // Stored (Y, Cb, Cr) = (128, 128, 255): pure chroma towards red.
  RgbaImage stored;
  stored.resize(4, 4);
  // pack_rgba serves only as a container here: Y goes into the red channel, Cb into green and Cr
  // into blue.
  for (auto& p : stored.pixels) p = pack_rgba(Rgb8{128, 128, 255});
  const auto decoded = decode_visual_photo(test::encode_png(stored));
  ASSERT_EQ(decoded.width, 4);
  const Rgb8 c = unpack_rgb(decoded.at(1, 1));
  // Red is 128 + 1.402 * 127 = 306, clamped to 255. Green is 128 - 0.714 * 127 = 37, and blue
  // stays at 128 because Cb is neutral.
  EXPECT_EQ(c.r, 255);
  EXPECT_NEAR(c.g, 37, 2);
  EXPECT_EQ(c.b, 128);
}

TEST(VisualPhoto, DamagedOrForeignDataIsReportedNotCrashed) {
  auto jpeg = test::encode_jpeg(checker(32, 16));
  jpeg.resize(jpeg.size() / 3);  // truncated: libjpeg pads, or reports
  // There is no FAIL after the call, because a padded picture is an accepted result. If the
  // decoder does throw, the code must be corrupt.
  try {
    decode_visual_photo(jpeg);
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), ErrorCode::corrupt);
  }
  // The data ends before any picture content, so there is nothing to pad and an error is required.
  const std::vector<uint8_t> header_only = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  try {
    decode_visual_photo(header_only);
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), ErrorCode::corrupt);
  }
  auto png = test::encode_png(checker(8, 8));
  // A PNG signature and header chunk take 8 + 25 = 33 bytes, so the cut falls just after them,
  // inside the next chunk.
  png.resize(40);
  try {
    decode_visual_photo(png);
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), ErrorCode::corrupt);
  }
  try {
    // Data that starts like neither format is reported as unsupported, to keep it apart from a
    // damaged photo.
    decode_visual_photo(std::vector<uint8_t>{'D', 'A', 'T', 0});
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), ErrorCode::unsupported);
  }
}

}  // namespace
}  // namespace quarn::render
