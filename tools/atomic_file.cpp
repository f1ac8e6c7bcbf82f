#include "atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "format_core/creation_mask.h"
#include "format_core/stale_temporaries.h"

namespace quarn_tool {
namespace fs = std::filesystem;
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The named temporary the signal handler removes; only async-signal-safe
// reads of it happen in the handler.
char g_temporary[PATH_MAX];
volatile sig_atomic_t g_has_temporary = 0;

void register_temporary(const std::string& path) {
  if (path.size() >= sizeof g_temporary) return;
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

sigset_t cleanup_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kCleanupSignals) sigaddset(&set, s);
  return set;
}

std::runtime_error failure(const fs::path& path, int error) {
  return std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  int close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

class FileSink : public OutputSink {
 public:
  FileSink(int fd, const fs::path& target) : fd_(fd), target_(target) {}
  void put(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw failure(target_, n < 0 ? errno : EIO);
      done += static_cast<size_t>(n);
    }
  }

 private:
  int fd_;
  const fs::path& target_;
};

// Permission bits and owner to give the new file.
struct Attributes {
  bool existing = false;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

Attributes target_attributes(const fs::path& target) {
  Attributes a;
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    a.existing = true;
    a.mode = info.st_mode & 0777;
    a.owner = info.st_uid;
    a.group = info.st_gid;
  } else {
    a.mode = quarn::new_file_mode();
  }
  return a;
}

void apply(int fd, const Attributes& a) {
  if (a.existing && ::fchown(fd, a.owner, a.group) != 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), a.group);
  }
  ::fchmod(fd, a.mode);
}

std::string random_letters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string text;
  for (int i = 0; i < 6; ++i) text += kLetters[random() % (sizeof kLetters - 1)];
  return text;
}

// Holds the cleanup signals back in this scope.
class Held {
 public:
  Held() {
    const sigset_t set = cleanup_set();
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~Held() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  sigset_t saved_;
};

void sync_folder(const fs::path& folder, const fs::path& target) {
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() < 0) return;
  if (::fsync(directory.get()) != 0 && errno != EINVAL && errno != EROFS) {
    throw std::runtime_error("cannot sync the folder of " + target.string() + ": " + std::strerror(errno));
  }
}

}  // namespace

TemporaryOutput::TemporaryOutput(const fs::path& target, const std::function<void(OutputSink&)>& write,
                                 bool allow_unnamed)
    : target_(target), folder_(target.has_parent_path() ? target.parent_path() : fs::path(".")) {
  std::error_code ec;
  if (!fs::is_directory(folder_, ec))
    throw std::runtime_error("output folder does not exist: " + folder_.string());
  prefix_ = (folder_ / ("." + target.filename().string() + ".")).string();
  const Attributes attributes = target_attributes(target);
  try {
    const bool unnamed = allow_unnamed && ::access("/proc/self/fd", X_OK) == 0;
    if (unnamed) fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      const int error = unnamed ? errno : EOPNOTSUPP;
      if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) throw failure(target, error);
      const Held held;  // the name is registered before a signal can act
      std::string pattern = prefix_ + "XXXXXX";
      fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (fd_ < 0) throw failure(target, errno);
      named_ = pattern;
      register_temporary(named_);
    }
    FileSink sink(fd_, target);
    write(sink);
    apply(fd_, attributes);
  } catch (...) {
    drop();
    throw;
  }
}

TemporaryOutput::~TemporaryOutput() {
  drop();
}

void TemporaryOutput::drop() noexcept {
  const Held held;
  if (!named_.empty()) {
    ::unlink(named_.c_str());
    unregister_temporary();
    named_.clear();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TemporaryOutput::put_in_place() {
  try {
    const Held held;  // naming and renaming finish before a signal acts
    if (named_.empty()) {
      const std::string source = "/proc/self/fd/" + std::to_string(fd_);
      for (int attempt = 0; attempt < 100 && named_.empty(); ++attempt) {
        const std::string candidate = prefix_ + random_letters();
        // linkat never follows or replaces what is at the new name.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          named_ = candidate;
        } else if (errno != EEXIST) {
          throw failure(target_, errno);
        }
      }
      if (named_.empty()) throw failure(target_, EEXIST);
      register_temporary(named_);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw failure(target_, errno);
    if (::rename(named_.c_str(), target_.c_str()) != 0) throw failure(target_, errno);
    unregister_temporary();
    named_.clear();
  } catch (...) {
    drop();
    throw;
  }
}

void sync_output_folder(const fs::path& folder, const fs::path& target) {
  sync_folder(folder, target);
}

void write_atomically(const fs::path& target, const std::function<void(OutputSink&)>& write,
                      const AtomicWriteOptions& options) {
  quarn::remove_stale_temporaries(target);
  TemporaryOutput output(target, write, options.allow_unnamed);
  if (::fsync(output.fd()) != 0) throw failure(target, errno);
  output.put_in_place();
  sync_folder(output.folder(), target);
}

void install_cleanup_handlers() {
  for (const int s : kCleanupSignals) {
    struct sigaction current {};
    if (sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_die;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(s, &action, nullptr);
  }
}

DeferredSignals::DeferredSignals() {
  const sigset_t set = cleanup_set();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

DeferredSignals::~DeferredSignals() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace quarn_tool
