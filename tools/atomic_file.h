#pragma once
// Writing an output file of the tool so that a failure never leaves a partial
// file and never destroys an existing one: the shared writer of the engine
// and the tool (rules/temporary_file.h: a temporary beside the target,
// fsync of file and folder, rename, the target's attributes kept, stale
// temporaries of a killed save removed first), with what only a program
// has: SIGINT, SIGTERM and SIGHUP never leave a temporary. A named temporary
// is registered with install_cleanup_handlers' handler, which removes it,
// and the signals are held back while a name is created or renamed.
#include <signal.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "rules/temporary_file.h"

namespace quarn_tool {

// Where `write` sends its bytes; put() throws std::runtime_error on a failed write.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void put(std::string_view bytes) = 0;
};

struct AtomicWriteOptions {
  // False forces the named temporary (tests of the signal handler).
  bool allow_unnamed = true;
};

// Failures (the folder missing, a failed write, sync or rename) throw
// std::runtime_error with the system's reason; the temporary is removed.
void write_atomically(const std::filesystem::path& target, const std::function<void(OutputSink&)>& write,
                      const AtomicWriteOptions& options = {});

// The two stages of write_atomically, for writers that flush many outputs at
// once (output_batch.h). Stale temporaries of the target are not looked for.
class TemporaryOutput {
 public:
  // Writes the data to a temporary file beside `target`: unnamed where the
  // folder allows it (allow_unnamed), else ".NAME.XXXXXX", registered with
  // the signal handler. Gives it the target's mode and owner. Throws
  // std::runtime_error; nothing is left then.
  TemporaryOutput(const std::filesystem::path& target, const std::function<void(OutputSink&)>& write,
                  bool allow_unnamed = true);
  ~TemporaryOutput();  // a temporary never put in place is removed
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  int fd() const { return file_->fd(); }
  bool is_unnamed() const { return file_->is_unnamed(); }
  const std::filesystem::path& target() const { return file_->target(); }
  const std::filesystem::path& folder() const { return file_->folder(); }

  // fsync(2) of the data; throws std::runtime_error.
  void sync();
  // Names it (when unnamed) and renames it over the target; the caller has
  // flushed its data. Throws std::runtime_error; the temporary is removed.
  void put_in_place();

 private:
  void drop() noexcept;

  std::unique_ptr<quarn::rules::TemporaryFile> file_;
};

// Flushes `folder` after renames into it; throws std::runtime_error naming
// `target` for a real failure.
void sync_output_folder(const std::filesystem::path& folder, const std::filesystem::path& target);

// Handlers for SIGINT, SIGTERM and SIGHUP that remove the registered
// temporary file, then end the process by the same signal. Signals that are
// ignored (nohup) stay ignored. Call once at start.
void install_cleanup_handlers();

// Holds SIGINT, SIGTERM and SIGHUP back while it lives; they take effect when
// it ends (around the engine's save, whose temporary the tool cannot see).
class DeferredSignals {
 public:
  DeferredSignals();
  ~DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

 private:
  sigset_t saved_;  // the mask before
};

}  // namespace quarn_tool
