#pragma once
// Writing an output file of the tool so that a failure never leaves a partial
// file and never destroys an existing one, in one stage, the way the engine
// writes images (engine/src/io/file_io.cpp, which the tool cannot link: it
// loads the engine at run time):
// - the data goes to an unnamed temporary file (O_TMPFILE) in the target's
//   folder, or, on file systems without O_TMPFILE, to a new file with a
//   random name created exclusively (mkstemp), so a symlink planted at any
//   temporary name is never followed;
// - it is flushed to disk (fsync), given the existing target's permission
//   bits and, where permitted, owner (a new target: 0666 less the umask), and
//   renamed over the target; then the folder is flushed;
// - temporaries a killed earlier save left beside the target are removed
//   first (format_core/stale_temporaries.h);
// - SIGINT, SIGTERM and SIGHUP never leave a temporary: the named temporary
//   is registered with install_cleanup_handlers' handler, which removes it,
//   and the signals are held back while a name is created or renamed.
// The rename gives the path a new file: a symlink at the target is replaced
// (not followed) and other hard links of the old target keep the old data.
#include <signal.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

  int fd() const { return fd_; }
  bool is_unnamed() const { return named_.empty(); }
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Names it (when unnamed) and renames it over the target; the caller has
  // flushed its data. Throws std::runtime_error; the temporary is removed.
  void put_in_place();

 private:
  void drop() noexcept;

  std::filesystem::path target_;
  std::filesystem::path folder_;
  std::string prefix_;  // ".NAME." in the folder
  std::string named_;   // the temporary's name once it has one
  int fd_ = -1;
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
