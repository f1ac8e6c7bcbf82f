#pragma once
// The outputs of a run that writes many files, made durable together: one
// fsync per file was most of the time of a run of small files (65 of 77 s
// for 10,000 frames as CSV). Each output is written to an unnamed temporary
// file (O_TMPFILE) in its folder and held open; flush() then flushes each
// file system once (syncfs), links and renames every held file over its
// target and flushes each folder once. A file never appears under its final
// name before its data is on disk, and a run that is killed leaves nothing:
// unnamed temporaries vanish with the process. Where a folder cannot hold
// unnamed files the output is written at once (write_atomically).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "atomic_file.h"

namespace quarn_tool {

// Where a command's outputs go.
class OutputWriter {
 public:
  virtual ~OutputWriter() = default;
  // Throws std::runtime_error with the system's reason when the output
  // cannot be written; a batched one may still fail when it is flushed.
  virtual void write(const std::filesystem::path& target, const std::function<void(OutputSink&)>& write) = 0;
};

// Each output atomically and durably at once (write_atomically).
class ImmediateOutputs : public OutputWriter {
 public:
  void write(const std::filesystem::path& target, const std::function<void(OutputSink&)>& write) override;
};

class OutputBatch : public OutputWriter {
 public:
  OutputBatch() = default;
  ~OutputBatch() override;  // outputs not flushed are dropped
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Safe from several threads at once.
  void write(const std::filesystem::path& target, const std::function<void(OutputSink&)>& write) override;

  // Outputs written and not yet flushed.
  size_t held() const;

  // How many outputs a run should let wait for a flush: 256, or fewer where
  // the limit on open descriptors is low (each waits as an open file).
  static size_t recommended_hold();

  // Makes every held output durable under its name. Returns the reason of
  // each that failed, by target (its temporary is dropped; an existing
  // target stays as it was).
  std::map<std::filesystem::path, std::string> flush();

 private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TemporaryOutput>> held_;
};

}  // namespace quarn_tool
