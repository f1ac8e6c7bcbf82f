// The colorizer of ThermalImage and rendering into RGBA bytes.
#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

// Turns the image into RGBA bytes through a colorizer that is made on first use and kept for later
// renders. The colorizer, its view and its renderer are members, and the renderer pointer is set
// last, so a non-null value means that setup went through. If setup stops halfway, the next call
// reuses the colorizer already allocated and repeats the rest. Rendering then updates, fetches,
// checks and copies the picture.
void ThermalImage::_ensure_colorizer() {
  if (_colorizer_ptr != nullptr && _renderer_ptr != nullptr) return;
  if (_colorizer_ptr == nullptr) {
    _colorizer_ptr = sdk().ACS_ImageColorizer_alloc(_ptr);
    _check_error("ImageColorizer_alloc");
    if (_colorizer_ptr == nullptr) throw FLIRSDKError("ImageColorizer_alloc returned NULL");
  }
  // A half-made colorizer from an earlier failure is completed here.
  _colorizer_view = sdk().ACS_ImageColorizer_asColorizer(_colorizer_ptr);
  if (_colorizer_view == nullptr) throw FLIRSDKError("ImageColorizer_asColorizer returned NULL");
  ACS_Renderer* renderer = sdk().ACS_Colorizer_asRenderer(_colorizer_view);
  if (renderer == nullptr) throw FLIRSDKError("Colorizer_asRenderer returned NULL");
  sdk().ACS_Renderer_setOutputColorSpace(renderer, code_of(ColorSpaceType::RGBA));
  sdk().ACS_Colorizer_setAutoScale(_colorizer_view, true);
  _renderer_ptr = renderer;
}

RgbaImage ThermalImage::render_to_buffer() {
  _ensure_colorizer();
  // The update must precede getImage, which hands out the picture the renderer holds.
  sdk().ACS_Renderer_update(_renderer_ptr);
  _check_error("Renderer_update");
  const ACS_ImageBuffer* picture = sdk().ACS_Renderer_getImage(_renderer_ptr);
  if (picture == nullptr) throw FLIRSDKError("Renderer produced no image");
  RgbaImage image;
  image.width = sdk().ACS_ImageBuffer_getWidth(picture);
  image.height = sdk().ACS_ImageBuffer_getHeight(picture);
  image.stride = sdk().ACS_ImageBuffer_getStride(picture);
  (void)sdk().ACS_ImageBuffer_getBytesPerPixel(picture);
  const uint8_t* data = sdk().ACS_ImageBuffer_getData(picture);
  // RGBA needs four bytes a pixel, so a width of 640 requires a stride of at least 2560; the
  // 64-bit product cannot overflow.
  if (image.width < 0 || image.height < 0 || int64_t{image.stride} < int64_t{image.width} * 4)
    throw FLIRSDKError("Renderer produced an inconsistent image");
  // Height and stride are known to be non-negative here, so the casts cannot wrap.
  const size_t size = static_cast<size_t>(image.stride) * static_cast<size_t>(image.height);
  // Null data is accepted for an empty picture only, where nothing is copied.
  if (size > 0 && data == nullptr) throw FLIRSDKError("Renderer produced no image");
  image.bytes.assign(data, data + size);
  return image;
}

// Drops the row padding that render_to_buffer keeps.
RgbaImage ThermalImage::render_to_picture() {
  return packed_rows(render_to_buffer());
}

RgbaImage ThermalImage::render_to_array() {
  return packed_rows(render_to_buffer());
}

}  // namespace flir_sdk
