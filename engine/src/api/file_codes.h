// Saving and recording as the interface numbers them: file formats and
// recorder states.
#pragma once

#include <cstdint>
#include <span>

#include "api/code_table.h"
#include "atlas_c_sdk.h"
#include "save/image_saver.h"
#include "sequence/sequence_recorder.h"

namespace quarn {

std::span<const CodePair<SaveFormat>> save_format_codes() noexcept;
std::span<const CodePair<RecorderState>> recorder_state_codes() noexcept;

// Throws EngineError(ErrorCode::invalid_argument) for a code outside the enumeration.
SaveFormat save_format_from_code(int32_t code);

int32_t to_interface_code(RecorderState state) noexcept;

}  // namespace quarn
