#pragma once
// The input image of info, temps and convert: the file itself, or with
// --frame N frame N of a recording (read through a sequence player; frame 0
// is the file's own first frame), with the chosen unit and parameter
// overrides applied.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_options.h"
#include "flir_sdk/borrowed_thermal_image.h"
#include "flir_sdk/recording_facts.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/thermal_image.h"

namespace quarn_tool {

// --frame names a frame the file lacks (a command-line fault, exit 2).
class MissingFrame : public UsageError {
 public:
  using UsageError::UsageError;
};

using flir_sdk::RecordingFacts;

class PreparedFrame {
 public:
  // Throws MissingFrame, or the access layer's errors.
  PreparedFrame(const std::string& path, const Options& options);

  // The frame read.
  flir_sdk::ThermalImage& image() { return frame_ ? *frame_ : still_; }
  // The file opened as a still (its first frame), with the file's own facts.
  const flir_sdk::ThermalImage& still() const { return still_; }
  // Set for a file of more than one frame. Waits for the recording's
  // index, which reading a frame does not.
  std::optional<RecordingFacts> recording() const;

 private:
  flir_sdk::ThermalImage still_;
  std::optional<flir_sdk::SequencePlayer> player_;
  std::shared_ptr<flir_sdk::BorrowedThermalImage> frame_;
  size_t wanted_ = 0;
};

}  // namespace quarn_tool
