// Embedded photos from hostile files: a header that claims far more pixels
// than its bytes can hold (baseline and progressive), damaged data libjpeg
// would pad and call a picture, endless scans; the decoded size kept to what
// the views need by DCT scaling; a failed photo remembered for the image's
// life. Fixtures are built here with libjpeg.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "api/error_codes.h"
#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "render/ir_field.h"
#include "render/visual_photo.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

using ImagePtr = std::unique_ptr<ACS_ThermalImage, decltype(&ACS_ThermalImage_free)>;
using ColorizerPtr = std::unique_ptr<ACS_ImageColorizer, decltype(&ACS_ImageColorizer_free)>;

struct JpegOptions {
  int width = 16;
  int height = 16;
  int components = 3;
  bool progressive = false;
  // One scan per coefficient band and component: a legal file of 1 + 63 x
  // components scans.
  bool scan_per_band = false;
};

std::vector<uint8_t> encode(const JpegOptions& options) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(options.width);
  info.image_height = static_cast<JDIMENSION>(options.height);
  info.input_components = options.components;
  info.in_color_space = options.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  std::vector<jpeg_scan_info> scans;
  if (options.progressive) {
    jpeg_simple_progression(&info);
    info.optimize_coding = TRUE;
  }
  if (options.scan_per_band) {
    jpeg_scan_info dc{};
    dc.comps_in_scan = options.components;
    for (int c = 0; c < options.components; ++c) dc.component_index[c] = c;
    scans.push_back(dc);
    for (int c = 0; c < options.components; ++c) {
      for (int band = 1; band < 64; ++band) {
        jpeg_scan_info ac{};
        ac.comps_in_scan = 1;
        ac.component_index[0] = c;
        ac.Ss = band;
        ac.Se = band;
        scans.push_back(ac);
      }
    }
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(options.width) * options.components);
  while (info.next_scanline < info.image_height) {
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<uint8_t>((i * 7 + info.next_scanline * 3) & 0xFF);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// Rewrites the frame header's size: what a forger does to a small JPEG.
std::vector<uint8_t> claiming(std::vector<uint8_t> jpeg, int width, int height) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height & 0xFF);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width & 0xFF);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

int32_t error_code_of(const std::vector<uint8_t>& bytes) {
  try {
    decode_visual_photo(bytes);
  } catch (const EngineError& error) {
    return to_interface_code(error.code());
  }
  return 0;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

ImagePtr image_with_photo(const std::vector<uint8_t>& photo) {
  test::ImageOptions options;
  options.stored_level_span = {{18604, 1304}};
  options.visual = photo;
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  image->data = test::make_image(40, 30, test::ramp(40, 30, 18000, 30), options);
  return image;
}

struct RenderResult {
  int32_t code = 0;
  std::string message;
  double seconds = 0.0;
};

RenderResult render_in_mode(ACS_ThermalImage* image, int32_t mode) {
  ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image);
  EXPECT_NE(fusion, nullptr);
  ACS_Fusion_setFusionMode(fusion, mode);
  ColorizerPtr colorizer(ACS_ImageColorizer_alloc(image), ACS_ImageColorizer_free);
  auto* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer.get()));
  const auto start = std::chrono::steady_clock::now();
  ACS_Renderer_update(renderer);
  RenderResult result;
  result.seconds = seconds_since(start);
  result.code = ACS_getLastErrorCode();
  if (result.code != 0) result.message = ACS_getLastErrorMessage();
  return result;
}

constexpr int32_t kFusionModes[] = {
    ACS_FUSION_VISUAL_ONLY,    ACS_FUSION_BLENDING,           ACS_FUSION_MSX,
    ACS_FUSION_THERMAL_FUSION, ACS_FUSION_PICTURE_IN_PICTURE, ACS_FUSION_COLOR_NIGHT_VISION};

TEST(HostilePhoto, ForgedBaselineHeaderFailsBeforeAnyPixelMemory) {
  // Under 700 bytes claiming 8000 x 8000: libjpeg would pad the missing data
  // and the engine called 256 MB of grey a photo (5.9 s, 738 MB per render).
  const auto forged = claiming(encode({}), 8000, 8000);
  ASSERT_LT(forged.size(), 1000u);
  EXPECT_EQ(error_code_of(forged), ACS_ERR_CORRUPT);
  auto image = image_with_photo(forged);
  for (const int32_t mode : kFusionModes) {
    const auto result = render_in_mode(image.get(), mode);
    EXPECT_EQ(result.code, ACS_ERR_CORRUPT) << "mode " << mode;
    EXPECT_NE(result.message.find("too small for 8000x8000"), std::string::npos) << result.message;
    EXPECT_LT(result.seconds, 0.3) << "mode " << mode;
  }
  // Thermal-only rendering does not need the photo and still works.
  EXPECT_EQ(render_in_mode(image.get(), ACS_FUSION_THERMAL_ONLY).code, 0);
}

TEST(HostilePhoto, ForgedProgressiveHeaderIsCheckedBeforeItsScansAreBuffered) {
  // 280 bytes claiming 30000 x 30000: jpeg_start_decompress would buffer
  // 1.8 GB of coefficients before the size was looked at.
  const auto huge = claiming(encode({8, 8, 1, true}), 30000, 30000);
  EXPECT_LT(huge.size(), 400u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(error_code_of(huge), ACS_ERR_UNSUPPORTED);
  EXPECT_LT(seconds_since(start), 0.05);
  // Within the absolute limit, but far more than its bytes can hold.
  const auto implausible = claiming(encode({8, 8, 1, true}), 4000, 4000);
  const auto again = std::chrono::steady_clock::now();
  EXPECT_EQ(error_code_of(implausible), ACS_ERR_CORRUPT);
  EXPECT_LT(seconds_since(again), 0.05);
}

TEST(HostilePhoto, DamagedDataIsAnErrorNotAPaddedPicture) {
  auto jpeg = encode({64, 64, 3, false});
  ASSERT_EQ(decode_visual_photo(jpeg).width, 64);
  // Cut in the middle of the scan: libjpeg warns "premature end" and pads.
  jpeg.resize(jpeg.size() * 2 / 3);
  EXPECT_EQ(error_code_of(jpeg), ACS_ERR_CORRUPT);
  // Garbage in the scan: bad Huffman codes, extraneous bytes.
  auto damaged = encode({64, 64, 3, false});
  for (size_t i = damaged.size() - 200; i < damaged.size() - 100; ++i) damaged[i] = 0xFF;
  EXPECT_EQ(error_code_of(damaged), ACS_ERR_CORRUPT);
}

TEST(HostilePhoto, EndlessScansAreRefused) {
  const auto legal = encode({16, 16, 3, true});
  EXPECT_EQ(decode_visual_photo(legal).width, 16);
  // 190 scans over the same coefficients.
  const auto many = encode({16, 16, 3, true, true});
  try {
    decode_visual_photo(many);
    FAIL() << "a photo of 190 scans was decoded";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), ErrorCode::corrupt);
    EXPECT_NE(std::string(error.what()).find("scans"), std::string::npos) << error.what();
  }
}

TEST(HostilePhoto, LargePhotosAreDecodedWithDctScalingToTheViewsBudget) {
  RgbaImage halves;
  halves.resize(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) halves.at(x, y) = pack_rgba(x < 32 ? Rgb8{220, 40, 40} : Rgb8{30, 60, 200});
  }
  const auto jpeg = test::encode_jpeg(halves);
  const auto full = decode_jpeg_scaled(jpeg, 64 * 48);
  EXPECT_EQ(full.image.width, 64);
  EXPECT_DOUBLE_EQ(full.scale, 1.0);
  // The largest n/8 that fits 800 pixels: 4/8, 32 x 24.
  const auto half = decode_jpeg_scaled(jpeg, 800);
  EXPECT_EQ(half.image.width, 32);
  EXPECT_EQ(half.image.height, 24);
  EXPECT_DOUBLE_EQ(half.scale, 0.5);
  EXPECT_NEAR(unpack_rgb(half.image.at(4, 12)).r, 220, 16);
  EXPECT_NEAR(unpack_rgb(half.image.at(28, 12)).b, 200, 16);
  // A PNG cannot be scaled: above the budget it is refused.
  EXPECT_THROW(decode_png(test::encode_png(halves), false, 800), EngineError);
  // The alignment record's offsets are in stored pixels: halved with the photo.
  PipAlignment alignment;
  alignment.real_to_ir = 2.0f;
  alignment.offset_x = 10;
  alignment.offset_y = -6;
  const IrField stored = ir_field(64, 48, 16, 12, alignment);
  const IrField scaled = ir_field(32, 24, 16, 12, alignment, 0.5);
  EXPECT_DOUBLE_EQ(scaled.left, stored.left / 2);
  EXPECT_DOUBLE_EQ(scaled.top, stored.top / 2);
  EXPECT_DOUBLE_EQ(scaled.width, stored.width / 2);
}

TEST(HostilePhoto, AFailedPhotoIsRememberedForTheImagesLife) {
  auto image = image_with_photo(claiming(encode({}), 8000, 8000));
  const auto first = render_in_mode(image.get(), ACS_FUSION_MSX);
  ASSERT_EQ(first.code, ACS_ERR_CORRUPT);
  auto& cache = image->view.visual;
  ASSERT_TRUE(cache.failure.has_value());
  EXPECT_EQ(cache.generation, image->data.generation());
  // Every later rendering reports the remembered failure without decoding:
  // a planted message comes back unchanged.
  cache.failure = EngineError(ErrorCode::corrupt, "remembered");
  for (const int32_t mode : kFusionModes) {
    const auto later = render_in_mode(image.get(), mode);
    EXPECT_EQ(later.code, ACS_ERR_CORRUPT);
    EXPECT_EQ(later.message, "remembered");
  }
  // Another image in the same handle is decoded afresh.
  RgbaImage photo;
  photo.resize(80, 60);
  image->data = test::make_image(40, 30, test::ramp(40, 30, 18000, 30), [&] {
    test::ImageOptions options;
    options.visual = test::encode_jpeg(photo);
    return options;
  }());
  EXPECT_EQ(render_in_mode(image.get(), ACS_FUSION_MSX).code, 0);
  EXPECT_FALSE(image->view.visual.failure.has_value());
}

TEST(HostilePhoto, ForgedPngPhotoFailsBeforeAnyPixelMemory) {
  RgbaImage small;
  small.resize(8, 8);
  auto png = test::encode_png(small);
  EXPECT_EQ(decode_visual_photo(png).width, 8);
  // IHDR's width and height (big-endian at bytes 16..23) claim 3000 x 3000,
  // its CRC made to match.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(3000u >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(3000u >> (24 - 8 * i));
  }
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(error_code_of(png), ACS_ERR_CORRUPT);
  EXPECT_LT(seconds_since(start), 0.05);
}

}  // namespace
}  // namespace quarn::render
