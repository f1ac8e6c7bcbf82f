/*
 * Checks how a folder is turned into the list of images the viewer can step through. The tests
 * write small files into a temporary folder, list it and compare the complete paths, order
 * included. Which files stay depends on their bytes and on whether the name is hidden, not on the
 * extension.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "folder_listing.h"
#include "support/thermal_file_fixtures.h"

namespace quarn::viewer {
namespace {

using quarn::test::Bytes;

// The assertion returns from this helper alone, so the calling test runs on after a failed open.
// The file is flushed and closed when it goes out of scope, before the folder is listed.
void write(const QString& path, const Bytes& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

TEST(FolderOfTest, KeepsThePathAsWritten) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"/data/img/a.jpg", "/data/img"}, {"img/a.jpg", "img"}, {"a.jpg", ""}, {"/a.jpg", "/"},
      {"./x/../a.fff", "./x/.."},
  };
  // The split is purely textual: "./x/../a.fff" gives "./x/..", not ".". A bare name gives an
  // empty folder, while a file in the root keeps "/".
  for (const auto& [path, folder] : cases) EXPECT_EQ(folder_of(path), folder) << path.toStdString();
}

// The shared thermal-file test decides by content, so the stepping visits
// recordings and a thermal file whatever its name, and passes over a PNG
// renamed .jpg, a plain photo and an empty file.
TEST(FolderListingTest, KeepsVisibleThermalFilesSortedByCodePoint) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"b.JPG", quarn::test::jpeg(true)},
      {"a.fff", quarn::test::fff_block()},
      {".hidden.jpg", quarn::test::jpeg(true)},
      {"._a.jpg", quarn::test::jpeg(true)},
      {"IMG_9.jpg", quarn::test::jpeg(true)},
      {"IMG_10.jpg", quarn::test::jpeg(true)},
      {"B.jpeg", quarn::test::jpeg(true)},
      {"noext", quarn::test::fff_block()},
      {"é.jpg", quarn::test::jpeg(true)},
      {"run.seq", quarn::test::recording(3)},
      {"run2.CSQ", quarn::test::recording(2)},
      {"renamed.jpg", quarn::test::png()},
      {"photo.jpg", quarn::test::jpeg(false)},
      {"empty.jpg", {}},
      {"short.fff", quarn::test::text_bytes("FFF")},
  };
  for (const auto& [name, bytes] : files) write(folder.filePath(name), bytes);
  ASSERT_TRUE(folder.mkdir("d.jpg"));  // a folder with an image's name
  // A link counts as the file it points to, so link.jpg is listed and broken.jpg, whose target
  // does not exist, is not.
  ASSERT_TRUE(QFile::link(folder.filePath("a.fff"), folder.filePath("link.jpg")));
  ASSERT_TRUE(QFile::link(folder.filePath("missing.jpg"), folder.filePath("broken.jpg")));

  // Plain code point order: capitals come before small letters, "IMG_10" before "IMG_9" because
  // '1' < '9', "run.seq" before "run2.CSQ" because '.' < '2', and é after the ASCII names.
  const QStringList expected = {"B.jpeg",   "IMG_10.jpg", "IMG_9.jpg", "a.fff",    "b.JPG",
                                "link.jpg", "noext",      "run.seq",   "run2.CSQ", "é.jpg"};
  QStringList expected_paths;
  for (const QString& name : expected) expected_paths << dir.path() + "/" + name;
  EXPECT_EQ(list_folder_images(dir.path()), expected_paths);
}

TEST(FolderListingTest, EntriesJoinTheFolderAsWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  write(QDir(dir.path()).filePath("one.jpg"), quarn::test::jpeg(true));
  // A trailing slash is not doubled in the joined path, and a folder that does not exist gives an
  // empty list.
  EXPECT_EQ(list_folder_images(dir.path() + "/"), QStringList{dir.path() + "/one.jpg"});
  EXPECT_EQ(list_folder_images(dir.path() + "/missing-folder"), QStringList{});
}

}  // namespace
}  // namespace quarn::viewer
