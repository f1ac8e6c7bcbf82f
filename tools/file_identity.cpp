/*
 * Compares files by the device and inode numbers that stat reports, so hard links, symbolic links
 * and different spellings of one path all match, while a path that stat cannot read never matches
 * by inode.
 */
#include "file_identity.h"

#include <sys/stat.h>

namespace quarn_tool {

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

InputFiles::InputFiles(const std::vector<std::string>& inputs) : paths_(inputs.begin(), inputs.end()) {
  // An input that stat fails on gets no identity, but its path stays in paths_, so an output
  // spelled the same way is still refused.
  for (const std::string& input : inputs) {
    struct stat info {};
    if (::stat(input.c_str(), &info) == 0) identities_.emplace(info.st_dev, info.st_ino);
  }
}

std::optional<std::string> InputFiles::overwrite_refusal(const std::string& output) const {
  struct stat info {};
  if (paths_.contains(output) ||
      (::stat(output.c_str(), &info) == 0 && identities_.contains({info.st_dev, info.st_ino})))
    return "refusing to write over an input file; choose another output";
  return std::nullopt;
}

}  // namespace quarn_tool
