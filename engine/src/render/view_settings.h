// How an image is shown: palette, span, distribution, rotation, fusion.
#pragma once

namespace quarn::render {

struct ViewSettings {};

}  // namespace quarn::render
