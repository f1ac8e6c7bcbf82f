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
// - SIGINT, SIGTERM and SIGHUP never leave a temporary: the named temporary
//   is registered with install_cleanup_handlers' handler, which removes it,
//   and the signals are held back while a name is created or renamed.
// The rename gives the path a new file: a symlink at the target is replaced
// (not followed) and other hard links of the old target keep the old data.
#include <signal.h>

#include <filesystem>
#include <functional>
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
