#pragma once
// The object behind Image.parameters: the image it belongs to, nothing else.
#include <memory>

#include "image_handle.h"

namespace quarn_python {

struct ParametersView {
  std::shared_ptr<ImageHandle> handle;
};

}  // namespace quarn_python
