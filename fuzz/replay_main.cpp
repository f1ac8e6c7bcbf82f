// Replays every file of the given folders through the fuzz entry point, so
// the harness runs as an ordinary test without libFuzzer.
//
// Usage: <target>_replay SEEDS [MORE...]. The first folder (the committed
// seeds) must exist; the others (regression inputs, the samples folder) are
// replayed when present. Replaying nothing is a failure: a test that checks
// no input proves nothing.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int replay_folder(const std::filesystem::path& folder) {
  int replayed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
      std::fprintf(stderr, "cannot read %s\n", entry.path().c_str());
      return -1;
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++replayed;
  }
  if (ec) {
    std::fprintf(stderr, "cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
    return -1;
  }
  return replayed;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEEDS [MORE...]\n", argv[0]);
    return 2;
  }
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!fs::is_directory(argv[i], ec)) {
      if (i == 1) {
        std::fprintf(stderr, "seed folder %s is missing\n", argv[i]);
        return 1;
      }
      continue;
    }
    const int count = replay_folder(argv[i]);
    if (count < 0) return 1;
    std::printf("replayed %d inputs from %s\n", count, argv[i]);
    replayed += count;
  }
  if (replayed == 0) {
    std::fprintf(stderr, "replayed no input\n");
    return 1;
  }
  std::printf("replayed %d inputs\n", replayed);
  return 0;
}
