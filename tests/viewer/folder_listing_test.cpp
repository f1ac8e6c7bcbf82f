#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "folder_listing.h"

namespace quarn::viewer {
namespace {

void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(FolderOfTest, KeepsThePathAsWritten) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"/data/img/a.jpg", "/data/img"}, {"img/a.jpg", "img"}, {"a.jpg", ""}, {"/a.jpg", "/"},
      {"./x/../a.fff", "./x/.."},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(folder_of(path), folder) << path.toStdString();
}

TEST(FolderListingTest, KeepsVisibleThermalFilesSortedByCodePoint) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  for (const char* name : {"b.JPG", "a.fff", ".hidden.jpg", "._a.jpg", "c.png", "IMG_9.jpg", "IMG_10.jpg",
                           "B.jpeg", "noext", "x.jpg.txt", "é.jpg", "run.seq", "run2.CSQ"}) {
    touch(folder.filePath(name));
  }
  ASSERT_TRUE(folder.mkdir("d.jpg"));  // a folder with an image's name
  ASSERT_TRUE(QFile::link(folder.filePath("a.fff"), folder.filePath("link.jpg")));
  ASSERT_TRUE(QFile::link(folder.filePath("missing.jpg"), folder.filePath("broken.jpg")));

  // Recordings too: the viewer plays them.
  const QStringList expected = {"B.jpeg",   "IMG_10.jpg", "IMG_9.jpg", "a.fff", "b.JPG",
                                "link.jpg", "run.seq",    "run2.CSQ",  "é.jpg"};
  QStringList expected_paths;
  for (const QString& name : expected) expected_paths << dir.path() + "/" + name;
  EXPECT_EQ(list_folder_images(dir.path()), expected_paths);
}

TEST(FolderListingTest, EntriesJoinTheFolderAsWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  touch(QDir(dir.path()).filePath("one.jpg"));
  EXPECT_EQ(list_folder_images(dir.path() + "/"), QStringList{dir.path() + "/one.jpg"});
  EXPECT_EQ(list_folder_images(dir.path() + "/missing-folder"), QStringList{});
}

}  // namespace
}  // namespace quarn::viewer
