// A file's or a folder's stamp tells it from the same one written since, once its last change of
// content lies further back than the file clock's step.

#include "base/FileStamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;

struct FileStampTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const fs::path folder = sandbox.home() / "folder";
  const fs::path file = folder / "file";

  FileStampTest() {
    fs::create_directories(folder);
    std::ofstream(file) << "kept";
  }
  // Written long ago: the content's last change an hour back.
  static void age(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
};

TEST_F(FileStampTest, AnyWriteChangesTheStamp) {
  struct Case {
    const char* name;
    fs::path stamped;
    std::function<void(const fs::path& folder, const fs::path& file)> write;
  };
  const Case cases[] = {
      {"a name added to the folder", folder, [](const fs::path& f, const fs::path&) { std::ofstream(f / "new"); }},
      {"a name taken out of the folder", folder, [](const fs::path&, const fs::path& f) { fs::remove(f); }},
      {"the file rewritten to its size", file, [](const fs::path&, const fs::path& f) { std::ofstream(f) << "same"; }},
      {"the file replaced", file,
       [](const fs::path& d, const fs::path& f) {
         std::ofstream(d / "other") << "kept";
         fs::rename(d / "other", f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file) << "kept";
    age(folder);
    age(file);
    const auto before = base::files::stampOf(c.stamped);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->settledAt(base::files::realNowNs()));
    EXPECT_EQ(base::files::stampOf(c.stamped), before) << "nothing written, the same stamp";
    c.write(folder, file);
    EXPECT_NE(base::files::stampOf(c.stamped), before);
    EXPECT_NE(base::files::stampOf(c.stamped)->text(), before->text());
  }
  EXPECT_FALSE(base::files::stampOf(folder / "none")) << "nothing stands there";
}

// A change within the file clock's step of the last may leave the stamp as it was: a stamp
// whose content changed that recently tells nothing yet.
TEST_F(FileStampTest, AStampSettlesOnceItsLastWriteLiesBeyondTheClocksStep) {
  const auto now = base::files::stampOf(file);
  ASSERT_TRUE(now);
  EXPECT_FALSE(now->settledAt(base::files::realNowNs()));
  age(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(base::files::stampOf(file)->settledAt(base::files::realNowNs()))
      << "a change of the file's record alone (its rights) changes no content";
}

}  // namespace
