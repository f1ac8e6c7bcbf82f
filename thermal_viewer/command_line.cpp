/*
 * Declares the viewer's options on a QCommandLineParser and reads the image argument back from it;
 * the parser has to process the arguments between the two calls.
 */
#include "command_line.h"

#include <QCoreApplication>

namespace quarn::viewer {

void describe_command_line(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Quarn Thermal Viewer"));
  parser.addHelpOption();
  // Prints the version set on QCoreApplication.
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("image"),
                               QStringLiteral("Radiometric JPEG or FFF image to open."),
                               QStringLiteral("[image]"));
}

std::optional<QString> image_to_open(const QCommandLineParser& parser) {
  const QStringList images = parser.positionalArguments();
  if (images.isEmpty()) return std::nullopt;
  return images.first();
}

}  // namespace quarn::viewer
