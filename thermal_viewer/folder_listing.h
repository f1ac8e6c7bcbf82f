// The thermal images that sit beside an opened file, for stepping through them.
#pragma once

#include <QString>
#include <QStringList>

namespace quarn::viewer {

// The folder part of a path as written ("" for a bare file name, "/" for the root).
QString folder_of(const QString& path);

// The folder's regular files (links followed) that the shared thermal-file
// test accepts by content (rules/thermal_file.h: radiometric JPEG, FFF, and
// the .seq/.csq recordings, which the viewer plays), whatever their names,
// without names beginning with "." (hidden files, "._" companions), sorted by
// name code point by code point; each entry is the folder as written joined
// with the name. An unreadable folder gives an empty list.
QStringList list_folder_images(const QString& folder);

}  // namespace quarn::viewer
