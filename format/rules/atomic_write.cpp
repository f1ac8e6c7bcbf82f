/*
 * Runs the steps of an atomic save in their required order; the overload for bytes supplies the
 * callback.
 */
#include "rules/atomic_write.h"

#include "format_core/stale_temporaries.h"
#include "rules/target_attributes.h"

namespace quarn::rules {

void write_file_atomically(const std::filesystem::path& target,
                           const std::function<void(TemporaryFile&)>& write, TemporaryFile::Naming naming) {
  remove_stale_temporaries(target);
  TemporaryFile file(target, naming);
  write(file);
  // Must precede the rename, or a crash could leave the target's name on incomplete data.
  file.sync();
  file.put_in_place();
  sync_folder(file.folder(), target);
}

void write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  write_file_atomically(target, [&](TemporaryFile& file) { file.write(bytes); });
}

}  // namespace quarn::rules
