#pragma once
// What a Python Sequence and its frames share: the player, the one engine
// image it refills for the frame asked for, the look all frames render with,
// and the lock that serialises every call on them.
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "flir_sdk/sequence_player.h"
#include "image_settings.h"

namespace quarn_python {

class ImageHandle;

struct SequenceState {
  explicit SequenceState(flir_sdk::SequencePlayer opened)
      : player(std::move(opened)), frame_count(player->frame_count()) {}

  bool is_open() const { return player.has_value(); }

  // The engine image holding frame `index` with `settings` applied; refills
  // it first when it holds another frame. Call with `mutex` held. A closed
  // sequence raises ValueError.
  flir_sdk::ThermalImage& frame(size_t index, const ImageSettings& settings);

  // Releases the frame and the player; later calls do nothing.
  void close() noexcept;

  std::mutex mutex;
  std::optional<flir_sdk::SequencePlayer> player;
  size_t frame_count = 0;
  std::shared_ptr<flir_sdk::BorrowedThermalImage> current;
  std::optional<size_t> current_index;
  RenderLook look;
  bool look_applied = false;
  // One Python Image per frame index (touched with the GIL held only), so
  // that a frame's settings have one owner.
  std::map<size_t, std::weak_ptr<ImageHandle>> frames;
};

}  // namespace quarn_python
