// Where the user manual is found: one HTML file per language in a "docs" folder.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace quarn::viewer {

// "thermal_viewer_manual.html" for English, else "thermal_viewer_manual_<code>.html".
QString _manual_file_name(std::string_view language);

// The folders looked in, in order: "docs" under the resource folder, then "docs"
// one level above the program's folder (the same folder for a build tree run
// from the source's resource folder).
QStringList _manual_folders();

// The full path of `file_name` in the first folder that has it as a regular file.
std::optional<QString> _find_manual(const QString& file_name, const QStringList& folders);

}  // namespace quarn::viewer
