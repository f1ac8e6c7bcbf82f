// The object behind an ACS_ImageBuffer handle.
#pragma once

#include "render/color_buffer.h"

struct ACS_ImageBuffer_ : quarn::render::ColorBuffer {};
