/*
 * Maps save formats and recorder states to the interface's numbers through constant tables.
 * Numbers from a caller are searched for and refused when absent; engine values are searched the
 * other way.
 */
#include "api/file_codes.h"

#include <string>

#include "base/engine_error.h"

namespace quarn {
namespace {

// A format has to be listed here to be selectable, because save_format_from_code accepts nothing
// else.
constexpr CodePair<SaveFormat> kSaveFormats[] = {
    {SaveFormat::radiometric_jpeg, ACS_FILE_FORMAT_JPEG},
    {SaveFormat::fff, ACS_FILE_FORMAT_FFF},
};

constexpr CodePair<RecorderState> kRecorderStates[] = {
    {RecorderState::stopped, ACS_RECORDER_STATE_STOPPED},
    {RecorderState::paused, ACS_RECORDER_STATE_PAUSED},
    {RecorderState::recording, ACS_RECORDER_STATE_RECORDING},
};

}  // namespace

std::span<const CodePair<SaveFormat>> save_format_codes() noexcept {
  // The span views a static array, so it stays valid.
  return kSaveFormats;
}
std::span<const CodePair<RecorderState>> recorder_state_codes() noexcept {
  return kRecorderStates;
}

SaveFormat save_format_from_code(int32_t code) {
  const auto format = value_of_code(save_format_codes(), code);
  if (!format) throw EngineError(ErrorCode::invalid_argument, "unknown file format " + std::to_string(code));
  return *format;
}

int32_t to_interface_code(RecorderState state) noexcept {
  return code_of_value(recorder_state_codes(), state);
}

}  // namespace quarn
