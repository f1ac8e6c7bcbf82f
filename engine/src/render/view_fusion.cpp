/*
 * Combines the coloured thermal picture with the photo embedded in the image, as the fusion mode
 * asks. fuse first obtains the decoded photo, then works out where the thermal field lies in it,
 * and hands both to the routine of the mode. The decoded photo and the MSX detail are cached in
 * the ViewSettings, so these calls change the view they are given. Both caches are tied to the
 * image's generation and refill when it changes.
 */
#include "render/view_fusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/engine_error.h"
#include "render/fusion_modes.h"
#include "render/ir_field.h"
#include "render/visual_photo.h"

namespace quarn::render {
namespace {

// One weight per IR pixel: 255 inside the span, 0 outside or invalid.
std::vector<uint8_t> in_span_weights(const ImageData& data, const SpanBounds& span) {
  const auto& table = data.temperature_table();
  std::vector<uint8_t> weights(data.raw().size());
  for (size_t i = 0; i < weights.size(); ++i) {
    const uint16_t raw = data.raw()[i];
    // Both span ends count as inside. The finite test is separate because a count within the raw
    // span can still lack a temperature.
    const bool inside = std::isfinite(table[raw]) && raw >= span.raw_low && raw <= span.raw_high;
    weights[i] = inside ? 255 : 0;
  }
  return weights;
}

// Needs visual_photo to have filled view.visual, as the photo is dereferenced here. The detail
// depends on the photo and on the field's place and size, so a change in one of them recomputes
// it. The keys are written after msx_detail returns, so an exception leaves the old entry intact.
const std::vector<float>& cached_msx_detail(ViewSettings& view, const IrField& field) {
  auto& cache = view.msx_detail;
  const auto& photo = view.visual.photo;
  if (cache.generation != view.visual.generation || cache.photo != photo || cache.left != field.left ||
      cache.top != field.top || cache.width != field.width || cache.height != field.height) {
    cache.detail = msx_detail(*photo, field);
    cache.generation = view.visual.generation;
    // Sharing ownership keeps the photo alive, so a later one cannot reuse its address and pass
    // for it in the comparison.
    cache.photo = photo;
    cache.left = field.left;
    cache.top = field.top;
    cache.width = field.width;
    cache.height = field.height;
  }
  return cache.detail;
}

}  // namespace

bool has_visual_photo(const ImageData& data) noexcept {
  return !data.visual_image().empty();
}

const RgbaImage& visual_photo(const ImageData& data, ViewSettings& view) {
  const auto bytes = data.visual_image();
  if (bytes.empty()) throw EngineError(ErrorCode::no_data, "the image has no visual photo");
  auto& cache = view.visual;
  // Decodes once per generation, and a failure counts as a result: it is stored and thrown again
  // on later calls, so a broken photo is not decoded anew for each picture.
  if (cache.generation != data.generation()) {
    // Drops the previous photo and failure first, so neither can show up as the result for this
    // image.
    cache = VisualPhotoCache{};
    try {
      DecodedPhoto decoded = decode_visual_photo_scaled(bytes, kMaxPhotoPixels);
      cache.photo = std::make_shared<const RgbaImage>(std::move(decoded.image));
      cache.scale = decoded.scale;
    } catch (const EngineError& error) {
      cache.failure = error;
    } catch (const FormatError& error) {
      cache.failure = corrupt_error(error);
    }
    cache.generation = data.generation();
  }
  if (cache.failure) throw *cache.failure;
  // The reference points into the view's cache, so it must not be kept across a call that may
  // decode another photo.
  return *cache.photo;
}

PipSettings pip_settings(const ImageData& data, const ViewSettings& view) {
  if (view.fusion.pip) return *view.fusion.pip;
  PipSettings settings;
  const auto& alignment = data.pip_alignment();
  if (!alignment) return settings;
  // Cameras write the inset's end coordinates both inclusive and exclusive;
  // read them inclusive and clip to the image.
  const int x = std::clamp<int>(alignment->pip_x1, 0, data.width());
  const int y = std::clamp<int>(alignment->pip_y1, 0, data.height());
  // An inclusive end of 239 becomes 240, so with pip_x1 = 80 on an image 320 wide the inset is 160
  // wide. Using x as the lower limit keeps reversed ends from giving a negative width.
  const int right = std::clamp<int>(alignment->pip_x2 + 1, x, data.width());
  const int bottom = std::clamp<int>(alignment->pip_y2 + 1, y, data.height());
  settings.area = Rect{x, y, right - x, bottom - y};
  return settings;
}

void fuse(const ImageData& data, ViewSettings& view, const RgbaImage& thermal, const SpanBounds& span,
          RgbaImage& out) {
  const auto& fusion = view.fusion;
  // An image without a photo also leaves out untouched, so the caller has to cover that case too.
  if (fusion.mode == FusionMode::thermal_only || !has_visual_photo(data)) return;
  // Has to come before ir_field, which reads the scale stored by the decoding. If it throws, out
  // has not been changed.
  const RgbaImage& photo = visual_photo(data, view);
  const IrField field = ir_field(photo.width, photo.height, thermal.width, thermal.height,
                                 data.pip_alignment(), view.visual.scale);
  switch (fusion.mode) {
    case FusionMode::visual_only:
      out = visual_only(photo, fusion.visual_only_color_mode == ColorMode::black_and_white);
      break;
    case FusionMode::picture_in_picture: {
      const auto pip = pip_settings(data, view);
      out = picture_in_picture(thermal, photo, field, pip.area, pip.color_mode == ColorMode::black_and_white);
      break;
    }
    case FusionMode::msx:
      out = apply_msx(thermal, field, cached_msx_detail(view, field), fusion.msx_alpha);
      break;
    case FusionMode::blending:
      out = blend(thermal, photo, field, fusion.blending_level,
                  fusion.blending_color_mode == ColorMode::black_and_white);
      break;
    case FusionMode::thermal_fusion:
      // The weights come from the raw counts, because the colours in thermal no longer tell
      // whether a pixel was inside the span.
      out = thermal_fusion(thermal, in_span_weights(data, span), photo, field);
      break;
    case FusionMode::color_night_vision:
      out = color_night_vision(thermal, photo, field);
      break;
    default:
      throw EngineError(ErrorCode::invalid_argument, "unknown fusion mode");
  }
}

}  // namespace quarn::render
