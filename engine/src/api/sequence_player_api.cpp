// Sequence player: a recording's frames, one at a time, in one image object
// that the player owns (never freed by the caller).
#include <filesystem>
#include <string>

#include "api/api_guard.h"
#include "api/string_objects.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "sequence/sequence_player.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

// Holds the player by value, so one handle carries the player and, through it, the image; both go
// when the handle is destroyed.
struct ACS_ThermalSequencePlayer_ {
  quarn::SequencePlayer player;

  // The player decodes into the image object given to it, an
  // ACS_ThermalImage_ (see alloc), so the downcast is exact.
  ACS_ThermalImage_& frame(size_t index) { return static_cast<ACS_ThermalImage_&>(player.frame(index)); }
  // Same cast as in frame(), and it rests on the same condition: the player must have been built
  // with an ACS_ThermalImage_.
  ACS_ThermalImage_& current_frame() { return static_cast<ACS_ThermalImage_&>(player.current_frame()); }
};

extern "C" {

// An error thrown inside the lambda does not cross the C boundary: guarded turns it into the
// nullptr given as its first argument.
ACS_API ACS_ThermalSequencePlayer* ACS_ThermalSequencePlayer_alloc(const ACS_NativeChar* path) {
  return guarded<ACS_ThermalSequencePlayer*>(nullptr, [&] {
    // The null test has to stand first, because the second half reads through the pointer and
    // std::filesystem::path cannot be built from a null one.
    if (path == nullptr || *path == '\0')
      throw EngineError(quarn::ErrorCode::invalid_argument, "path is empty");
    // If opening the recording throws, the new expression gives its memory back and the image goes
    // with its unique_ptr, so a failed call leaves nothing to free.
    return new ACS_ThermalSequencePlayer_{
        quarn::SequencePlayer(std::filesystem::path(path), std::make_unique<ACS_ThermalImage_>())};
  });
}

// Pointers from getFrame and getCurrentFrame end here too, since they point at the player's own
// image.
ACS_API void ACS_ThermalSequencePlayer_free(ACS_ThermalSequencePlayer* player) {
  quarn::release(player);
}

// 0 is also the result of a failed call, so only the last error tells a failure from a count of 0.
ACS_API size_t ACS_ThermalSequencePlayer_frameCount(const ACS_ThermalSequencePlayer* player) {
  return guarded<size_t>(0, [&] { return require(player, "sequence player").player.frame_count(); });
}

// Hands out the address of the player's image, not a copy. After getFrame(p, 0) and getFrame(p, 5)
// both pointers are equal and show frame 5, so a caller comparing two frames must copy the first
// one's data.
ACS_API ACS_ThermalImage* ACS_ThermalSequencePlayer_getFrame(ACS_ThermalSequencePlayer* player,
                                                             size_t index) {
  return guarded<ACS_ThermalImage*>(nullptr,
                                    [&] { return &require(player, "sequence player").frame(index); });
}

ACS_API ACS_ThermalImage* ACS_ThermalSequencePlayer_getCurrentFrame(ACS_ThermalSequencePlayer* player) {
  return guarded<ACS_ThermalImage*>(nullptr,
                                    [&] { return &require(player, "sequence player").current_frame(); });
}

ACS_API void ACS_ThermalSequencePlayer_first(ACS_ThermalSequencePlayer* player) {
  guarded_void([&] { require(player, "sequence player").player.first(); });
}

ACS_API void ACS_ThermalSequencePlayer_last(ACS_ThermalSequencePlayer* player) {
  guarded_void([&] { require(player, "sequence player").player.last(); });
}

// false also comes back when the call fails, so a loop that runs until false should look at the
// last error before it takes this for the end.
ACS_API bool ACS_ThermalSequencePlayer_next(ACS_ThermalSequencePlayer* player) {
  return guarded<bool>(false, [&] { return require(player, "sequence player").player.next(); });
}

ACS_API bool ACS_ThermalSequencePlayer_previous(ACS_ThermalSequencePlayer* player) {
  return guarded<bool>(false, [&] { return require(player, "sequence player").player.previous(); });
}

// The fallback 0 is a valid index as well: a failed call looks like the first frame being
// selected.
ACS_API size_t ACS_ThermalSequencePlayer_getSelectedIndex(const ACS_ThermalSequencePlayer* player) {
  return guarded<size_t>(0, [&] { return require(player, "sequence player").player.selected_index(); });
}

ACS_API void ACS_ThermalSequencePlayer_setSelectedIndex(ACS_ThermalSequencePlayer* player, size_t index) {
  guarded_void([&] { require(player, "sequence player").player.select(index); });
}

ACS_API double ACS_ThermalSequencePlayer_getPlaybackRate(const ACS_ThermalSequencePlayer* player) {
  return guarded<double>(0.0, [&] { return require(player, "sequence player").player.playback_rate(); });
}

ACS_API void ACS_ThermalSequencePlayer_setPlaybackRate(ACS_ThermalSequencePlayer* player, double fps) {
  guarded_void([&] { require(player, "sequence player").player.set_playback_rate(fps); });
}

// complete goes straight to the player. If the call fails before that, nothing here writes to it,
// so the caller should give it a value first.
ACS_API size_t ACS_ThermalSequencePlayer_framesIndexed(const ACS_ThermalSequencePlayer* player,
                                                       bool* complete) {
  return guarded<size_t>(0,
                         [&] { return require(player, "sequence player").player.frames_indexed(complete); });
}

ACS_API size_t ACS_ThermalSequencePlayer_damagedFrameCount(const ACS_ThermalSequencePlayer* player) {
  return guarded<size_t>(0, [&] { return require(player, "sequence player").player.damaged_frames(); });
}

// Without warnings the result is a string object with empty text; nullptr means that the call
// failed.
ACS_API ACS_String* ACS_ThermalSequencePlayer_getWarnings(const ACS_ThermalSequencePlayer* player) {
  return guarded<ACS_String*>(nullptr, [&] {
    std::string text;
    for (const std::string& line : require(player, "sequence player").player.index_warnings()) {
      // The line break goes in front of each line after the first, so "a" and "b" give "a\nb" with
      // no break at the end.
      if (!text.empty()) text += '\n';
      text += line;
    }
    return new ACS_String_{std::move(text)};
  });
}

}  // extern "C"
