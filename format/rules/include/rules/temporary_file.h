// A file written beside its target and put in place by one rename, so the
// target is always either the old or the complete new file.
//
// The temporary is created without a name (O_TMPFILE) where the folder's
// file system allows, so a process killed while writing (even by SIGKILL)
// leaves nothing behind; it gets a random name ".NAME.XXXXXX", created
// exclusively, only for the instant between linking and renaming, or for the
// whole write where O_TMPFILE is missing (a kill can then leave it;
// format_core/stale_temporaries.h removes it at the next save). A symlink
// planted at any temporary name is never followed. The new file takes the
// target's attributes (target_attributes.h).
//
// The rename gives the path a new file: a symbolic link at the path is
// replaced (the file it pointed to stays as it was), and other hard links of
// an existing target keep the old contents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "rules/file_descriptor.h"

namespace quarn::rules {

class TemporaryFile {
 public:
  enum class Naming {
    unnamed_where_possible,
    named,  // a name from the start (a caller that must see it, tests)
  };

  // Creates the temporary beside `target`. Throws WriteError; nothing is
  // left then.
  explicit TemporaryFile(const std::filesystem::path& target, Naming naming = Naming::unnamed_where_possible);
  ~TemporaryFile();  // a temporary never put in place is removed
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Throws WriteError; the temporary stays until put in place or discarded.
  void write(std::span<const uint8_t> bytes);
  void write(std::string_view bytes);
  // fsync(2) of the file's data; throws WriteError.
  void sync();
  // Names it (when unnamed), closes it and renames it over the target. The
  // caller has made the data durable (sync, or syncfs for many at once).
  // Throws WriteError; the temporary is removed then.
  void put_in_place();
  // Removes the temporary now; never throws.
  void discard() noexcept;

  int fd() const noexcept { return file_.get(); }
  bool is_unnamed() const noexcept { return name_.empty(); }
  const std::string& name() const noexcept { return name_; }  // empty while unnamed
  const std::filesystem::path& target() const noexcept { return target_; }
  const std::filesystem::path& folder() const noexcept { return folder_; }

 private:
  void give_name();

  std::filesystem::path target_;
  std::filesystem::path folder_;
  std::string prefix_;  // ".NAME." in the folder
  std::string name_;
  FileDescriptor file_;
};

}  // namespace quarn::rules
