// Helpers shared by the translation tests: the catalogue is process-wide, so
// every test puts back what it changes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "i18n/i18n.h"

namespace quarn::i18n::testing {

// Restores the current language when the test ends.
class LanguageGuard {
 public:
  LanguageGuard() : saved_(get_language()) {}
  ~LanguageGuard() { set_language(saved_); }
  LanguageGuard(const LanguageGuard&) = delete;
  LanguageGuard& operator=(const LanguageGuard&) = delete;

 private:
  std::string saved_;
};

// Puts a built-in text back after a test has replaced it.
class TextGuard {
 public:
  TextGuard(std::string code, std::string key) : code_(std::move(code)), key_(std::move(key)) {
    LanguageGuard keep_language;
    set_language(code_);
    text_ = t(key_);
  }
  ~TextGuard() { add_translation(code_, {{key_, text_}}); }
  TextGuard(const TextGuard&) = delete;
  TextGuard& operator=(const TextGuard&) = delete;

 private:
  std::string code_;
  std::string key_;
  std::string text_;
};

inline std::filesystem::path test_tmp_dir() {
  const char* dir = std::getenv("QUARN_TEST_TMP");
  std::filesystem::path path = dir != nullptr ? dir : std::filesystem::temp_directory_path();
  path /= "i18n";
  std::filesystem::create_directories(path);
  return path;
}

// Writes the bytes to a fresh file named after the test and returns its path.
inline std::filesystem::path write_test_file(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = test_tmp_dir() / (std::string(name) + ".json");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace quarn::i18n::testing
