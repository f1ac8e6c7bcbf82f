/*
 * Joins the shared temporary-file writer to the tool's signal handling. write_atomically runs the
 * stages in order: stale temporaries go, TemporaryOutput writes through a FileSink, the data is
 * flushed, the file is renamed over the target and the folder is flushed. The signal handler
 * learns of a named temporary through one global path buffer and its flag, so it knows one name at
 * a time. Steps that create, rename or discard the temporary hold the cleanup signals back
 * meanwhile.
 */
#include "atomic_file.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

#include "format_core/stale_temporaries.h"
#include "rules/target_attributes.h"
#include "rules/write_error.h"

namespace quarn_tool {
namespace fs = std::filesystem;
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The named temporary the signal handler removes; only async-signal-safe
// reads of it happen in the handler.
char g_temporary[PATH_MAX];
volatile sig_atomic_t g_has_temporary = 0;

void register_temporary(const std::string& path) {
  // size() leaves out the terminating null, hence >=: a buffer of 4096 bytes takes a path of up to
  // 4095 characters.
  if (path.size() >= sizeof g_temporary) return;
  // The flag goes down before the buffer changes and up again after, so that it stands only for a
  // completely copied path.
  g_has_temporary = 0;
  std::memcpy(g_temporary, path.c_str(), path.size() + 1);
  g_has_temporary = 1;
}

void unregister_temporary() {
  g_has_temporary = 0;
}

extern "C" void remove_temporary_and_die(int signal_number) {
  // unlink and raise are async-signal-safe; SA_RESETHAND restored the
  // default action, which the raised signal takes once this returns.
  if (g_has_temporary) ::unlink(g_temporary);
  ::raise(signal_number);
}

// Built from the same table as the handlers, so the signals held back are exactly those that have
// cleanup.
sigset_t cleanup_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kCleanupSignals) sigaddset(&set, s);
  return set;
}

// The shared writer's failure in the tool's words.
template <typename Step>
void as_tool_failure(Step&& step) {
  // Only WriteError is reworded; whatever else the step throws passes through unchanged.
  try {
    step();
  } catch (const quarn::rules::WriteError& error) {
    throw std::runtime_error(std::string("cannot write ") + error.what());
  }
}

class FileSink : public OutputSink {
 public:
  // The file is borrowed and must outlive the sink.
  explicit FileSink(quarn::rules::TemporaryFile& file) : file_(file) {}
  void put(std::string_view bytes) override {
    as_tool_failure([&] { file_.write(bytes); });
  }

 private:
  quarn::rules::TemporaryFile& file_;
};

// Holds the cleanup signals back in this scope.
class Held {
 public:
  Held() {
    const sigset_t set = cleanup_set();
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  // Restoring the saved mask, not unblocking the three signals, lets scopes nest: an inner one
  // that ends inside an outer one leaves them blocked. A signal that arrived meanwhile is pending
  // and acts here.
  ~Held() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace

TemporaryOutput::TemporaryOutput(const fs::path& target, const std::function<void(OutputSink&)>& write,
                                 bool allow_unnamed) {
  const fs::path folder = quarn::rules::folder_of(target);
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw std::runtime_error("output folder does not exist: " + folder.string());
  {
    const Held held;  // the name is registered before a signal can act
    as_tool_failure([&] {
      file_ = std::make_unique<quarn::rules::TemporaryFile>(
          target, allow_unnamed ? quarn::rules::TemporaryFile::Naming::unnamed_where_possible
                                : quarn::rules::TemporaryFile::Naming::named);
    });
    // An unnamed file has no directory entry, so the handler would have nothing to unlink.
    if (!file_->is_unnamed()) register_temporary(file_->name());
  }
  try {
    FileSink sink(*file_);
    write(sink);
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the temporary is
    // dropped here.
    drop();
    throw;
  }
}

TemporaryOutput::~TemporaryOutput() {
  drop();
}

void TemporaryOutput::drop() noexcept {
  const Held held;
  if (!file_) return;
  const bool registered = !file_->is_unnamed();
  file_->discard();
  if (registered) unregister_temporary();
}

void TemporaryOutput::sync() {
  as_tool_failure([&] { file_->sync(); });
}

void TemporaryOutput::put_in_place() {
  const Held held;  // naming and renaming finish before a signal acts
  // Asked before the move, since putting an unnamed file in place gives it a name.
  const bool registered = !file_->is_unnamed();
  try {
    as_tool_failure([&] { file_->put_in_place(); });
  } catch (...) {
    if (registered) unregister_temporary();
    throw;
  }
  // After the rename the data lives under the target's name, so the handler must forget the
  // temporary's.
  if (registered) unregister_temporary();
}

void sync_output_folder(const fs::path& folder, const fs::path& target) {
  as_tool_failure([&] { quarn::rules::sync_folder(folder, target); });
}

void write_atomically(const fs::path& target, const std::function<void(OutputSink&)>& write,
                      const AtomicWriteOptions& options) {
  quarn::remove_stale_temporaries(target);
  TemporaryOutput output(target, write, options.allow_unnamed);
  // The data is flushed before the rename, so that a crash cannot leave the target's name on
  // contents that never reached the disk.
  output.sync();
  output.put_in_place();
  sync_output_folder(output.folder(), target);
}

void install_cleanup_handlers() {
  for (const int s : kCleanupSignals) {
    struct sigaction current {};
    // With a null new action sigaction only reads the current one.
    if (sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_die;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(s, &action, nullptr);
  }
}

// The same blocking as Held, for callers outside this file; a signal already blocked before stays
// blocked afterwards.
DeferredSignals::DeferredSignals() {
  const sigset_t set = cleanup_set();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

DeferredSignals::~DeferredSignals() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace quarn_tool
