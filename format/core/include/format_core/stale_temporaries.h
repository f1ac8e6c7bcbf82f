// Temporaries a killed save leaves beside its target. Saves write
// ".NAME.XXXXXX" (six letters or digits) in the target's folder and rename
// it over NAME; a SIGKILL in between leaves it. The next save to that target
// removes those of this user that were last changed before this process
// started, so a save running right now in another process keeps its own.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace quarn {

// Removes the stale temporaries in `folder` of every target name for which
// `is_target(name)` holds. Never throws; what cannot be removed stays.
void remove_stale_temporaries(const std::filesystem::path& folder,
                              const std::function<bool(std::string_view name)>& is_target) noexcept;

// Those of the one target at `target`.
void remove_stale_temporaries(const std::filesystem::path& target) noexcept;

}  // namespace quarn
