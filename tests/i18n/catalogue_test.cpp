/*
 * Checks the translation catalogue from two sides: the built-in tables read directly, and the same
 * texts read back through the process-wide lookup. The table tests pin the English keys and texts
 * to a literal list, then hold the other languages to English by position, key by key and
 * placeholder by placeholder. The lookup tests select a language, call t and compare the result
 * with the tables or with literal texts. The selected language is shared by the whole process, so
 * a test that changes it first takes a guard that restores it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "i18n/builtin_catalogue.h"
#include "i18n/i18n.h"
#include "i18n_test_support.h"

namespace quarn::i18n {
namespace {

// Every key the viewer looks up, with the English text it shows.
constexpr std::pair<std::string_view, std::string_view> kViewerEnglishTexts[] = {
    {"app.viewer.title", "Quarn Thermal Viewer"},
    {"editor.auto_span", "Auto"},
    {"editor.temp_span", "Temperature Span"},
    {"error.save_failed", "Save failed"},
    {"error.sdk_error", "SDK Error"},
    {"frames.damaged", "Frame {index} cannot be read: {reason}"},
    {"frames.first", "First frame"},
    {"frames.last", "Last frame"},
    {"frames.next", "Next frame"},
    {"frames.pause", "Pause"},
    {"frames.play", "Play"},
    {"frames.position", "Frame {current} of {total}"},
    {"frames.previous", "Previous frame"},
    {"fusion.msx", "MSX"},
    {"fusion.pip", "Picture-in-Picture"},
    {"fusion.thermal_only", "IR (Thermal)"},
    {"fusion.visual_only", "Visual"},
    {"inspect.adjust_params", "Adjust Parameters"},
    {"inspect.export_csv", "Export temperatures as CSV"},
    {"inspect.export_report", "Export report picture…"},
    {"inspect.ext_optics_temp", "External Optics Temperature"},
    {"inspect.ext_optics_transmission", "External Optics Transmission"},
    {"inspect.isotherm_above", "Above"},
    {"inspect.isotherm_add", "Add"},
    {"inspect.isotherm_apply", "Apply"},
    {"inspect.isotherm_below", "Below"},
    {"inspect.isotherm_color", "Isotherm colour"},
    {"inspect.isotherm_edit", "Edit isotherm"},
    {"inspect.isotherm_humidity", "Humidity"},
    {"inspect.isotherm_insulation", "Insulation"},
    {"inspect.isotherm_interval", "Interval"},
    {"inspect.isotherm_remove", "Remove isotherm"},
    {"inspect.isotherms", "Isotherms"},
    {"inspect.no_isotherms", "No isotherms"},
    {"inspect.report_caption", "{file}  ·  Taken {date}  ·  Emissivity {emissivity}"},
    {"inspect.reset_params", "Reset to file values"},
    {"label.atm_temp", "Air Temperature"},
    {"label.avg_temp", "Average Temperature"},
    {"label.camera_model", "Camera Model"},
    {"label.cold_spot", "Cold Spot"},
    {"label.distance", "Distance"},
    {"label.emissivity", "Emissivity"},
    {"label.hot_spot", "Hot Spot"},
    {"label.humidity", "Relative Humidity"},
    {"label.image_mode", "Image Mode"},
    {"label.image_size", "Image Size"},
    {"label.lens", "Lens"},
    {"label.max_temp", "Max Temperature"},
    {"label.meas_avg", "Avg"},
    {"label.meas_ellipse", "Ellipse"},
    {"label.meas_label", "Label"},
    {"label.meas_line", "Line"},
    {"label.meas_max", "Max"},
    {"label.meas_min", "Min"},
    {"label.meas_polyline", "Polyline"},
    {"label.meas_position", "Position"},
    {"label.meas_rectangle", "Rectangle"},
    {"label.meas_reference", "Reference"},
    {"label.meas_spot", "Spot"},
    {"label.meas_type", "Type"},
    {"label.measurements", "Measurements"},
    {"label.meterlink", "MeterLink"},
    {"label.meterlink_device", "Device"},
    {"label.min_temp", "Min Temperature"},
    {"label.no_measurements", "No measurements"},
    {"label.no_meterlink", "No MeterLink data"},
    {"label.no_text_annotations", "No text annotations"},
    {"label.out_of_range", "Pixels Out of Range"},
    {"label.reflected_temp", "Reflected Temperature"},
    {"label.serial_number", "Serial Number"},
    {"label.statistics_out_of_range", "Statistics include temperatures outside the camera's measuring range"},
    {"label.std_dev", "Standard Deviation"},
    {"label.temperature", "Temperature"},
    {"label.text_annotations", "Text Annotations"},
    {"label.unit_celsius", "Celsius"},
    {"label.unit_fahrenheit", "Fahrenheit"},
    {"label.unit_kelvin", "Kelvin"},
    {"menu.about", "About"},
    {"menu.export", "Export"},
    {"menu.file", "File"},
    {"menu.help", "Help"},
    {"menu.language", "Language"},
    {"menu.open", "Open"},
    {"menu.palette", "Palette"},
    {"menu.save", "Save"},
    {"menu.save_as", "Save As"},
    {"menu.user_manual", "User Manual"},
    {"menu.view", "View"},
    {"menu.zoom_actual", "Actual Size"},
    {"menu.zoom_fit", "Fit to Window"},
    {"menu.zoom_in", "Zoom In"},
    {"menu.zoom_out", "Zoom Out"},
    {"nav.image_counter", "Image {current} of {total}"},
    {"nav.next_image", "Next Image"},
    {"nav.previous_image", "Previous Image"},
    {"report.camera_info", "Camera Information"},
    {"report.temperature_data", "Temperature Data"},
    {"report.thermal_params", "Measurement Parameters"},
    {"status.loading", "Loading..."},
    {"status.ready", "Ready"},
    {"status.rendering", "Rendering..."},
    {"status.saving", "Saving..."},
    {"status.warning", "Warning"},
    {"tools.box", "Box"},
    {"tools.box_tip", "Draw a box: drag across the area"},
    {"tools.delete", "Delete"},
    {"tools.delete_tip", "Delete the selected shape"},
    {"tools.distance", "Distance along the line (pixels)"},
    {"tools.ellipse", "Ellipse"},
    {"tools.ellipse_tip", "Draw an ellipse: drag across its bounds"},
    {"tools.histogram", "Histogram"},
    {"tools.histogram_none", "Open an image to see its histogram"},
    {"tools.histogram_span", "Histogram (span {low} to {high})"},
    {"tools.line", "Line"},
    {"tools.line_tip", "Draw a line: drag from one end to the other"},
    {"tools.plots", "Plots"},
    {"tools.plots_tip", "Show the line profile and the histogram"},
    {"tools.profile", "Profile"},
    {"tools.profile_none", "Select a line to see its temperature profile"},
    {"tools.profile_of", "Profile along {label}"},
    {"tools.select", "Select"},
    {"tools.select_tip", "Select and move shapes"},
    {"tools.share", "Pixels (%)"},
    {"tools.spot", "Spot"},
    {"tools.spot_tip", "Place a spot"},
    {"tools.toolbar", "Measurement tools"},
    {"unsaved.cancel", "Cancel"},
    {"unsaved.discard", "Discard"},
    {"unsaved.text", "{file} has changes that are not saved. Save them?"},
    {"unsaved.title", "Unsaved Changes"},
};

// The texts given for a few keys in all six languages, in catalogue order.
struct TellingKey {
  std::string_view key;
  std::array<std::string_view, 6> texts;  // en, fi, de, ja, es, fr
};
// Texts are matched to languages by position alone, so a text in the wrong column is checked under
// the wrong language. The column order is that of builtin_tables (fi before de), not that of
// SUPPORTED_LANGUAGES, where de comes before fi.
constexpr TellingKey kTellingKeys[] = {
    {"app.viewer.title",
     {"Quarn Thermal Viewer", "Quarn Lämpökuvan katseluohjelma", "Quarn Thermobild-Betrachter",
      "Quarn サーマルビューア", "Quarn Visor Térmico", "Quarn Visionneuse Thermique"}},
    {"menu.file", {"File", "Tiedosto", "Datei", "ファイル", "Archivo", "Fichier"}},
    {"menu.open", {"Open", "Avaa", "Öffnen", "開く", "Abrir", "Ouvrir"}},
    {"status.ready", {"Ready", "Valmis", "Bereit", "準備完了", "Listo", "Prêt"}},
    {"status.loading",
     {"Loading...", "Ladataan...", "Laden...", "読み込み中...", "Cargando...", "Chargement..."}},
    {"nav.image_counter",
     {"Image {current} of {total}", "Kuva {current}/{total}", "Bild {current} von {total}",
      "画像 {current}/{total}", "Imagen {current} de {total}", "Image {current} sur {total}"}},
    {"fusion.thermal_only",
     {"IR (Thermal)", "IR (Lämpö)", "IR (Thermisch)", "IR（サーマル）", "IR (Térmico)", "IR (Thermique)"}},
    {"error.sdk_error", {"SDK Error", "SDK-virhe", "SDK-Fehler", "SDKエラー", "Error del SDK", "Erreur SDK"}},
};

// Collects the brace groups of a text, braces included: "Frame {current} of {total}" gives
// {current} and {total}. The multiset ignores order, so a translation may place its placeholders
// differently, but it keeps counts, so a dropped or repeated placeholder makes two texts unequal.
std::multiset<std::string> placeholders_of(std::string_view text) {
  std::multiset<std::string> names;
  // Matches an opening brace, a run without braces and a closing brace. An empty {} therefore
  // counts, and "{{a}}" yields only the inner {a}. Being static, the expression is compiled once
  // and reused by later calls.
  static const std::regex placeholder(R"(\{[^{}]*\})");
  // The regex iterator walks std::string iterators and its matches point into that string, so this
  // copy has to live until the loop is done.
  const std::string owned(text);
  // A default-constructed iterator marks the end; a text without braces reaches it at once and
  // gives an empty set.
  for (auto it = std::sregex_iterator(owned.begin(), owned.end(), placeholder); it != std::sregex_iterator();
       ++it)
    names.insert(it->str());
  return names;
}

// Pins the table order by code, then requires a table for each offered language. The two lists are
// ordered differently, so the second check searches the tables instead of comparing by index.
TEST(BuiltinCatalogue, HoldsSixLanguagesInCatalogueOrder) {
  const auto tables = builtin_tables();
  const std::array<std::string_view, 6> codes = {"en", "fi", "de", "ja", "es", "fr"};
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(tables[i].code, codes[i]);
  for (const SupportedLanguage& language : SUPPORTED_LANGUAGES) {
    EXPECT_TRUE(std::any_of(tables.begin(), tables.end(), [&](const BuiltinTable& table) {
      return table.code == language.code;
    })) << language.code;
  }
}

// Compares by position, so a key that is added, removed, moved or reworded in the English table
// fails here until the literal list is changed to match.
TEST(BuiltinCatalogue, EnglishHoldsExactlyTheViewerKeysAndTexts) {
  const auto english = builtin_entries_en();
  // Fatal on purpose of the loop below: one counter bounded by the literal list indexes both
  // sequences, so unequal sizes must end the test before a shorter table is read past its end.
  ASSERT_EQ(english.size(), std::size(kViewerEnglishTexts));
  for (std::size_t i = 0; i < english.size(); ++i) {
    EXPECT_EQ(english[i].key, kViewerEnglishTexts[i].first);
    EXPECT_EQ(english[i].text, kViewerEnglishTexts[i].second) << english[i].key;
  }
}

TEST(BuiltinCatalogue, KeysAreDottedLowerCaseWordsInCodePointOrder) {
  // Two or three parts joined by dots, each made of lower-case words joined by single underscores.
  // "menu.save_as" and "app.viewer.title" match; "menu", "Menu.file" and "menu._open" do not, nor
  // does a key with a digit. regex_match has to consume the whole key, so the pattern needs no
  // anchors.
  static const std::regex key_shape(R"([a-z]+(_[a-z]+)*(\.[a-z]+(_[a-z]+)*){1,2})");
  const auto english = builtin_entries_en();
  for (const CatalogueEntry& entry : english) {
    EXPECT_TRUE(std::regex_match(std::string(entry.key), key_shape)) << entry.key;
  }
  // string_view compares bytes as unsigned values, and for UTF-8 that is the same as code point
  // order, independent of any locale.
  EXPECT_TRUE(std::is_sorted(english.begin(), english.end(),
                             [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.key < b.key; }));
}

// English serves as the reference for keys, order and placeholders. It is also one of the tables
// looped over, where only the check for empty texts tells something new.
TEST(BuiltinCatalogue, EveryLanguageHasEveryKeyWithTheEnglishPlaceholders) {
  const auto english = builtin_entries_en();
  for (const BuiltinTable& table : builtin_tables()) {
    SCOPED_TRACE(table.code);
    // Entries are paired by index below, so a table of another length cannot be compared. The
    // failure ends the whole test, and tables after this one are then not checked.
    ASSERT_EQ(table.entries.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      const CatalogueEntry& entry = table.entries[i];
      EXPECT_EQ(entry.key, english[i].key);  // same keys in the same order
      // The lookup falls back to English only for a key that is absent; an empty text counts as
      // present and would be shown as nothing.
      EXPECT_FALSE(entry.text.empty()) << entry.key;
      // Arguments are passed by name, so the names inside the braces must stay untranslated. A
      // renamed placeholder would find no argument, and the lookup would then return the text with
      // its braces unfilled.
      EXPECT_EQ(placeholders_of(entry.text), placeholders_of(english[i].text)) << entry.key;
    }
  }
}

TEST(BuiltinCatalogue, OnlyTheCountersTheFrameErrorThePlotHeadingsAndTheReportCaptionHavePlaceholders) {
  // The names listed here are the ones a caller has to supply for each key. A text that gains or
  // loses a placeholder needs its row changed along with the callers.
  const std::map<std::string_view, std::multiset<std::string>> with_placeholders = {
      {"nav.image_counter", {"{current}", "{total}"}},
      {"frames.position", {"{current}", "{total}"}},
      {"frames.damaged", {"{index}", "{reason}"}},
      {"tools.histogram_span", {"{low}", "{high}"}},
      {"tools.profile_of", {"{label}"}},
      {"inspect.report_caption", {"{file}", "{date}", "{emissivity}"}},
      {"unsaved.text", {"{file}"}},
  };
  // Walks the whole English table and not just the map, so braces that slip into an ordinary text
  // fail too. The other languages are covered through their comparison with English in the test
  // before.
  for (const CatalogueEntry& entry : builtin_entries_en()) {
    const auto found = with_placeholders.find(entry.key);
    // A key without a row must have no placeholders at all, which the empty set expresses.
    const std::multiset<std::string> expected =
        found == with_placeholders.end() ? std::multiset<std::string>{} : found->second;
    EXPECT_EQ(placeholders_of(entry.text), expected) << entry.key;
  }
}

// Reads the catalogue the way the viewer does, through the selected language, for each pairing of
// offered language and key.
TEST(Catalogue, EveryKeyReadsInEveryOfferedLanguage) {
  testing::LanguageGuard guard;
  const std::vector<std::string> keys = get_all_keys();
  ASSERT_EQ(keys.size(), builtin_entries_en().size());
  for (const SupportedLanguage& language : SUPPORTED_LANGUAGES) {
    set_language(language.code);
    // set_language selects English when a code has no table. Without this check the loop below
    // would pass on English texts and hide the missing language.
    ASSERT_EQ(get_language(), language.code);
    for (const std::string& key : keys) {
      const std::string text = t(key);
      EXPECT_FALSE(text.empty()) << language.code << " " << key;
      // t returns the key itself when no table knows it, so a text equal to its key means that
      // nothing was found.
      EXPECT_NE(text, key) << language.code;
    }
  }
}

// Ties the two sides together: what t returns must be the table's own text. No arguments are
// passed, so placeholders come back as written and can be compared literally. A test that replaces
// a built-in text must put it back, as TextGuard does, or this one could fail after it.
TEST(Catalogue, LookupReturnsEachBuiltinText) {
  testing::LanguageGuard guard;
  for (const BuiltinTable& table : builtin_tables()) {
    set_language(table.code);
    for (const CatalogueEntry& entry : table.entries) EXPECT_EQ(t(entry.key), entry.text) << table.code;
  }
}

// Literal translations catch what the structural tests cannot, such as two languages whose tables
// were exchanged. The codes here must keep the column order of the rows.
TEST(Catalogue, TellingKeysInAllSixLanguages) {
  testing::LanguageGuard guard;
  const std::array<std::string_view, 6> codes = {"en", "fi", "de", "ja", "es", "fr"};
  for (const TellingKey& row : kTellingKeys) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      set_language(codes[i]);
      EXPECT_EQ(t(row.key), row.texts[i]) << codes[i] << " " << row.key;
    }
  }
}

TEST(Catalogue, OnlyJapaneseUsesFullWidthParentheses) {
  testing::LanguageGuard guard;
  for (const SupportedLanguage& language : SUPPORTED_LANGUAGES) {
    set_language(language.code);
    const std::string text = t("fusion.thermal_only");
    // A full-width parenthesis takes three bytes in UTF-8 and does not fit in a char, so it is
    // searched for as a string.
    const bool full_width = text.find("（") != std::string::npos && text.find("）") != std::string::npos;
    // Searching for a single byte is exact here: the bytes of multi-byte UTF-8 characters are all
    // 0x80 or above and cannot be mistaken for an ASCII parenthesis.
    const bool ascii = text.find('(') != std::string::npos && text.find(')') != std::string::npos;
    // Both flags are compared with the language, not just one, so a Japanese text that mixes the
    // two styles fails, and so does a text with no parentheses.
    EXPECT_EQ(full_width, language.code == "ja") << text;
    EXPECT_EQ(ascii, language.code != "ja") << text;
  }
}

TEST(Catalogue, AllKeysAreSortedByCodePoint) {
  const std::vector<std::string> keys = get_all_keys();
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // A key that is not found gets the position keys.size(), beyond any real index, so a missing
  // left-hand key fails the comparisons below.
  const auto position = [&](std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) - keys.begin();
  };
  EXPECT_LT(position("editor.temp_span"), position("error.save_failed"));
  EXPECT_LT(position("label.unit_kelvin"), position("menu.about"));
  // The two keys part after "label.meas", where the underscore (0x5F) sorts before "u" (0x75).
  // Keys with an underscore therefore come before longer words with the same beginning.
  EXPECT_LT(position("label.meas_type"), position("label.measurements"));
  EXPECT_EQ(keys.front(), "app.viewer.title");
  EXPECT_EQ(keys.back(), "unsaved.title");
}

}  // namespace
}  // namespace quarn::i18n
