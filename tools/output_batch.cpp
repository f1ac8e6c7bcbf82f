#include "output_batch.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace quarn_tool {
namespace fs = std::filesystem;

void ImmediateOutputs::write(const fs::path& target, const std::function<void(OutputSink&)>& write) {
  write_atomically(target, write);
}

OutputBatch::~OutputBatch() = default;

void OutputBatch::write(const fs::path& target, const std::function<void(OutputSink&)>& write) {
  auto output = std::make_unique<TemporaryOutput>(target, write);
  if (!output->is_unnamed()) {
    // A named temporary is put in place at once: the signal handler removes
    // one name only, so no more than one may be waiting.
    output->sync();
    output->put_in_place();
    sync_output_folder(output->folder(), target);
    return;
  }
  const std::lock_guard lock(mutex_);
  held_.push_back(std::move(output));
}

size_t OutputBatch::held() const {
  const std::lock_guard lock(mutex_);
  return held_.size();
}

size_t OutputBatch::recommended_hold() {
  constexpr size_t kMostHeld = 256;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMostHeld;
  // A quarter of the descriptors: inputs, the engine and the threads keep theirs.
  return std::clamp<size_t>(static_cast<size_t>(limit.rlim_cur / 4), 1, kMostHeld);
}

std::map<fs::path, std::string> OutputBatch::flush() {
  std::vector<std::unique_ptr<TemporaryOutput>> outputs;
  {
    const std::lock_guard lock(mutex_);
    outputs.swap(held_);
  }
  std::map<fs::path, std::string> failed;
  // One flush per file system instead of one per file; what failed there
  // fails each output on it.
  std::map<dev_t, std::string> flush_errors;
  std::vector<dev_t> devices(outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    struct stat info {};
    if (::fstat(outputs[i]->fd(), &info) != 0) {
      failed[outputs[i]->target()] =
          "cannot write " + outputs[i]->target().string() + ": " + std::strerror(errno);
      continue;
    }
    devices[i] = info.st_dev;
    if (!flush_errors.contains(info.st_dev))
      flush_errors[info.st_dev] = ::syncfs(outputs[i]->fd()) == 0 ? std::string() : std::strerror(errno);
  }
  std::map<fs::path, fs::path> folders;  // each folder once, with a target in it for messages
  for (size_t i = 0; i < outputs.size(); ++i) {
    TemporaryOutput& output = *outputs[i];
    if (failed.contains(output.target())) continue;
    try {
      if (const std::string& error = flush_errors[devices[i]]; !error.empty())
        throw std::runtime_error("cannot write " + output.target().string() + ": " + error);
      output.put_in_place();
      folders.emplace(output.folder(), output.target());
    } catch (const std::exception& e) {
      failed[output.target()] = e.what();
    }
  }
  outputs.clear();
  for (const auto& [folder, target] : folders) {
    try {
      sync_output_folder(folder, target);
    } catch (const std::exception& e) {
      failed[target] = e.what();
    }
  }
  return failed;
}

}  // namespace quarn_tool
