// Loading a language's texts from a JSON file.
#include <fstream>
#include <system_error>

#include "format_core/unicode_text.h"
#include "i18n/i18n.h"
#include "i18n/json_text_object.h"

namespace quarn::i18n {
namespace {

// Translation files are small; the bound keeps a wrong path (a device, a huge
// file) from being read without end.
constexpr std::size_t kMaxTranslationFileBytes = 16u << 20;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string read_whole_file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw TranslationFileError("not a readable file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TranslationFileError("cannot open the file");
  std::string bytes;
  char chunk[64 * 1024];
  // The last chunk is usually short: read then reports failure although bytes arrived, and the
  // gcount test keeps them from being dropped.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Testing after each append means that at most one chunk beyond the bound is ever held.
    if (bytes.size() > kMaxTranslationFileBytes) throw TranslationFileError("file too large");
  }
  if (in.bad()) throw TranslationFileError("cannot read the file");
  return bytes;
}

TranslationTable parse_translation_file(const std::filesystem::path& path) {
  const std::string bytes = read_whole_file(path);
  // The mark is itself well-formed UTF-8, so the check below would let it through; testing it
  // first gives the reader a precise reason.
  if (bytes.starts_with(kUtf8ByteOrderMark))
    throw TranslationFileError("the file begins with a byte-order mark");
  if (!quarn::is_valid_utf8(bytes)) throw TranslationFileError("the file is not valid UTF-8");
  return parse_json_text_object(bytes);
}

}  // namespace

// Parsing ends before the catalogue is touched, so a file that fails leaves the texts already
// loaded as they were.
void load_translations_from_file(std::string_view code, const std::filesystem::path& path) {
  TranslationTable texts;
  try {
    texts = parse_translation_file(path);
  } catch (const TranslationFileError& error) {
    // The inner errors give only a reason; the path is added here, once for all of them.
    throw TranslationFileError("Cannot load translations from " + path.string() + ": " + error.what());
  }
  add_translation(code, texts);
}

}  // namespace quarn::i18n
