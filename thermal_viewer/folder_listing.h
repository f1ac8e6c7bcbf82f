// The thermal images that sit beside an opened file, for stepping through them.
#pragma once

#include <QString>
#include <QStringList>

namespace quarn::viewer {

// The folder part of a path as written ("" for a bare file name, "/" for the root).
QString folder_of(const QString& path);

// The folder's regular files (links followed) named *.jpg, *.jpeg, *.fff,
// *.seq or *.csq (recordings, which the viewer plays) in any case, without names beginning with "." (hidden
// files, "._" companions), sorted by name code point by code point; each entry is the folder as written
// joined with the name. An unreadable folder gives an empty list.
QStringList list_folder_images(const QString& folder);

}  // namespace quarn::viewer
