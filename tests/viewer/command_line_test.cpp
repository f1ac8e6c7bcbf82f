/*
 * Checks how the viewer's command line turns into the image to open. describe_command_line sets up
 * a parser, parse reads the arguments into it, and image_to_open then picks out the picture, in
 * that order. An unset result means that no image was named.
 */
#include <gtest/gtest.h>

#include <QCommandLineParser>

#include "command_line.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

class CommandLineTest : public QtAppTest {};

TEST_F(CommandLineTest, TheFirstArgumentIsTheImageAndOthersAreIgnored) {
  const struct {
    QStringList arguments;
    std::optional<QString> image;
  } cases[] = {
      {{"thermal_viewer"}, std::nullopt},
      {{"thermal_viewer", "IR_1.jpg"}, QStringLiteral("IR_1.jpg")},
      {{"thermal_viewer", "IR_1.jpg", "IR_2.jpg"}, QStringLiteral("IR_1.jpg")},
      {{"thermal_viewer", "--", "-odd name.jpg"}, QStringLiteral("-odd name.jpg")},
  };
  for (const auto& c : cases) {
    QCommandLineParser parser;
    describe_command_line(parser);
    // The bare "--" ends the options, so "-odd name.jpg" after it counts as a file name despite
    // its leading dash.
    ASSERT_TRUE(parser.parse(c.arguments)) << parser.errorText().toStdString();
    EXPECT_EQ(image_to_open(parser), c.image) << c.arguments.join(' ').toStdString();
  }
}

TEST_F(CommandLineTest, HelpAndVersionAreOffered) {
  QCommandLineParser parser;
  describe_command_line(parser);
  // parse is called here because process would print the version or help text and end the test
  // program.
  ASSERT_TRUE(parser.parse({"thermal_viewer", "--version", "--help"}));
  EXPECT_TRUE(parser.isSet(QStringLiteral("version")));
  EXPECT_TRUE(parser.isSet(QStringLiteral("help")));
  EXPECT_TRUE(parser.helpText().contains(QStringLiteral("[image]")));
  QCommandLineParser unknown;
  describe_command_line(unknown);
  EXPECT_FALSE(unknown.parse({"thermal_viewer", "--no-such-option"}));
}

}  // namespace
}  // namespace quarn::viewer
