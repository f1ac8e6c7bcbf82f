// The viewer's one dark theme: the colour table and the application style sheet.
#pragma once

#include <QColor>
#include <QString>
#include <map>
#include <string>

namespace quarn::viewer {

// Key to "#rrggbb"; every colour the viewer uses is named here.
extern const std::map<std::string, QString, std::less<>> COLORS;

// The colour of a key of COLORS; an unknown key is a programming error (throws std::out_of_range).
QString color(std::string_view key);
QColor qcolor(std::string_view key);

// The application-wide style sheet, set once on the QApplication at start.
QString _build_stylesheet();

}  // namespace quarn::viewer
