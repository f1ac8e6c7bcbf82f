/*
 * Picks the two-letter interface language from the system's settings. The sources are asked in
 * turn, first the Qt system locale, on macOS two global defaults, then the C locale, and the first
 * whose leading two letters are a supported code decides. If none matches, the answer is English.
 */
#include "language_detection.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <clocale>

#include "i18n/i18n.h"
#include "thermal_viewer_app.h"

namespace quarn::viewer {

namespace {

QString trim_chars(QString text, const QString& chars) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && chars.contains(text[start])) ++start;
  while (end > start && chars.contains(text[end - 1])) --end;
  return text.mid(start, end - start);
}

#ifdef Q_OS_MACOS
// Output of a "defaults read -g <key>" that finished in time with exit code 0.
std::optional<QString> read_global_default(const QString& key) {
  QProcess process;
  process.start(QStringLiteral("defaults"), {QStringLiteral("read"), QStringLiteral("-g"), key});
  // Both waits are bounded, so a hanging command costs a few seconds at most and is then killed.
  if (!process.waitForStarted(2000) || !process.waitForFinished(2000)) {
    process.kill();
    process.waitForFinished(100);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}
#endif

}  // namespace

std::optional<std::string> _supported_code(const QString& text) {
  // Both de_DE and de-DE are looked up as de.
  const std::string code = text.left(2).toLower().toStdString();
  for (const auto& language : quarn::i18n::SUPPORTED_LANGUAGES) {
    if (language.code == code) return code;
  }
  return std::nullopt;
}

std::optional<std::string> _code_from_apple_languages(const QString& output) {
  for (const QString& raw_line : output.split('\n')) {
    // A quoted entry with its comma is reduced to de-DE, while a line holding only a bracket
    // becomes empty and is skipped.
    const QString line = trim_chars(raw_line.trimmed(), QStringLiteral("\",() "));
    if (line.isEmpty()) continue;
    if (auto code = _supported_code(line)) return code;
  }
  return std::nullopt;
}

QString _c_locale_language(const char* locale_name) {
  if (locale_name == nullptr) return QString();
  const QString name = QString::fromLatin1(locale_name);
  // Cuts at the first separator: de_DE.UTF-8 gives de.
  const QString language = name.section(QRegularExpression(QStringLiteral("[_.@]")), 0, 0);
  if (language == QLatin1String("C") || language == QLatin1String("POSIX")) return QString();
  return language;
}

std::string _detect_system_language() {
  if (auto code = _supported_code(QLocale::system().name())) return *code;
#ifdef Q_OS_MACOS
  if (auto output = read_global_default(QStringLiteral("AppleLanguages"))) {
    if (auto code = _code_from_apple_languages(*output)) return *code;
  }
  if (auto output = read_global_default(QStringLiteral("AppleLocale"))) {
    if (auto code = _supported_code(output->trimmed())) return *code;
  }
#endif
  // With a null second argument setlocale only reports the current locale and changes nothing.
  if (auto code = _supported_code(_c_locale_language(std::setlocale(LC_CTYPE, nullptr)))) return *code;
  return "en";
}

}  // namespace quarn::viewer
