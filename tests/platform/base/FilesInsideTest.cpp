// Removing a file only inside a folder as resolved: what lies in the home may have
// been put there by others, so a link on the way (the file's folder, the file itself, a "..")
// never leads the change to a file elsewhere, and a folder is never taken for a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;
namespace files = base::files;

namespace {

struct FilesInsideTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const fs::path home = sandbox.home();
  const fs::path folder = home / "Library" / "Caches" / "Downloads";
  const fs::path outside = home.parent_path() / (home.filename().string() + "-outside");

  FilesInsideTest() {
    fs::create_directories(folder);
    fs::create_directories(outside);
  }
  ~FilesInsideTest() override {
    std::error_code ec;
    fs::remove_all(outside, ec);
  }
};

TEST_F(FilesInsideTest, OnlyARegularFileThatLiesInsideAsResolvedIsRemoved) {
  struct Case {
    const char* name;
    std::function<fs::path()> arrange;  // the path asked for; what it leads to is written
    fs::path target;                    // the file that must go, or stay
    bool changed;
  };
  const std::vector<Case> cases = {
      {"a regular file of the folder",
       [&] { return folder / "doc.pdf"; }, folder / "doc.pdf", true},
      {"a regular file under a link that stays inside",
       [&] {
         fs::create_directories(home / "Documents");
         fs::create_directory_symlink(home / "Documents", folder / "docs");
         return folder / "docs" / "doc.pdf";
       },
       home / "Documents" / "doc.pdf", true},
      {"a file under a folder that is a link out of the home",
       [&] {
         fs::create_directory_symlink(outside, folder / "away");
         return folder / "away" / "doc.pdf";
       },
       outside / "doc.pdf", false},
      {"a link to a file outside",
       [&] {
         fs::create_symlink(outside / "doc.pdf", folder / "link.pdf");
         return folder / "link.pdf";
       },
       outside / "doc.pdf", false},
      {"a link to a file inside",
       [&] {
         fs::create_symlink(folder / "doc.pdf", folder / "link.pdf");
         return folder / "link.pdf";
       },
       folder / "doc.pdf", false},
      {"a file reached by climbing out with ..",
       [&] { return folder / ".." / ".." / ".." / ".." / outside.filename() / "doc.pdf"; }, outside / "doc.pdf",
       false},
      {"a file outside named directly", [&] { return outside / "doc.pdf"; }, outside / "doc.pdf", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path asked = c.arrange();
    ASSERT_TRUE(files::writeAtomically(c.target, "%PDF-1.4"));
    EXPECT_EQ(files::removeRegularFileInside(home, asked), c.changed);
    EXPECT_EQ(fs::exists(c.target), !c.changed);
    EXPECT_TRUE(fs::exists(fs::symlink_status(asked)) || c.changed) << "a link stays where it was";
    for (const auto& dir : {folder, outside, home / "Documents"}) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    }
  }
}

TEST_F(FilesInsideTest, AFolderOrAMissingFileIsNeverChanged) {
  ASSERT_TRUE(files::writeAtomically(folder / "tree" / "inner.pdf", "%PDF-1.4"));
  EXPECT_FALSE(files::removeRegularFileInside(home, folder / "tree"));
  EXPECT_TRUE(fs::exists(folder / "tree" / "inner.pdf"));
  EXPECT_FALSE(files::removeRegularFileInside(home, folder / "missing.pdf"));
  ASSERT_TRUE(files::writeAtomically(folder / "doc.pdf", "%PDF-1.4"));
  EXPECT_FALSE(files::removeRegularFileInside(home / "missing-folder", folder / "doc.pdf"));
  EXPECT_TRUE(fs::exists(folder / "doc.pdf"));
}

}  // namespace
