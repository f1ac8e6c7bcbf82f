// The viewer's command line: --help, --version and one optional image to
// open; further arguments are ignored.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace quarn::viewer {

// Declares the options and the positional argument on `parser`.
void describe_command_line(QCommandLineParser& parser);

// The image named on a parsed command line, if any.
std::optional<QString> image_to_open(const QCommandLineParser& parser);

}  // namespace quarn::viewer
