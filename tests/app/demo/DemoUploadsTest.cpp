/*
 * Checks the replies to picture uploads and the files they leave behind. Each test builds a
 * DemoUploads over the fixture's store and folder, passes it form fields and file parts, and reads
 * "code" (0 when taken, 1 when refused) and "data" from the reply. Where pictures are sent, the
 * kept files are then read back from the folder to match the addresses answered.
 */
#include "demo/DemoUploads.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/Files.h"
#include "demo/DemoStore.h"
#include "DemoFixture.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

using demo_test::at;
using demo_test::kRoot;

struct DemoUploadsTest : ::testing::Test {
  // Stays the first member: the two below are initialised from its home, in declaration order.
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = sandbox.home() / "demo-uploads";
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, kRoot);
};

TEST_F(DemoUploadsTest, EachPictureGetsAnAddressOfItsOwnAndIsKeptUnderIt) {
  DemoUploads uploads(store, folder, kRoot);
  auto reply = uploads.reply({{"count", "2"}}, {{"Filedata1", "Filedata1", "image/jpg", "JPEG 1"},
                                                {"Filedata2", "Filedata2", "image/jpg", "JPEG 2"}});
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"], (Value{{{"url", at("demo/uploads/picture1.jpg")}},
                                  {{"url", at("demo/uploads/picture2.jpg")}}}));
  EXPECT_EQ(base::files::read(folder / "picture1.jpg"), "JPEG 1");
  EXPECT_EQ(base::files::read(folder / "picture2.jpg"), "JPEG 2");

  // The next run numbers on, so a kept address never names another picture.
  DemoUploads next(store, folder, kRoot);
  // The count alone asks for an address: no file part is sent, yet one is answered.
  EXPECT_EQ(next.reply({{"count", "1"}}, {})["data"][0]["url"], at("demo/uploads/picture3.jpg"));
}

TEST_F(DemoUploadsTest, RecordPicturesAreAnsweredAsThumbnailAddressesBesideTheirFullSize) {
  DemoUploads uploads(store, folder, kRoot);
  auto reply = uploads.reply({{"count", "2"}},
                             {{"Filedata1.jpg", "Filedata1.jpg", "image/jpg", "JPEG 1"},
                              {"Filedata2.jpg", "Filedata2.jpg", "image/jpg", "JPEG 2"}},
                             true);
  ASSERT_EQ(reply["code"], 0);
  // With the third argument true, the data holds bare address strings instead of objects with a
  // "url".
  EXPECT_EQ(reply["data"], (Value{at("demo/uploads/100_100_picture1.jpg"), at("demo/uploads/100_100_picture2.jpg")}));
  // The thumbnail name holds the same bytes as the full picture, not a scaled copy.
  for (const char* name : {"picture2.jpg", "100_100_picture2.jpg"}) EXPECT_EQ(base::files::read(folder / name), "JPEG 2");
}

TEST_F(DemoUploadsTest, TheClubHostsAddressesNameTheTemporaryFolder) {
  DemoUploads uploads(store, folder, kRoot);
  auto reply = uploads.reply({{"count", "1"}}, {{"Filedata1", "Filedata1", "image/jpg", "JPEG 1"}}, false, true);
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"], (Value{{{"url", at("demo/uploads/tmp/picture1.jpg")}}}));
  EXPECT_EQ(base::files::read(folder / "picture1.jpg"), "JPEG 1") << "one picture, served with and without tmp/";
}

TEST_F(DemoUploadsTest, ACountOutOfRangeIsRefused) {
  DemoUploads uploads(store, folder, kRoot);
  // Digits followed by other text, as in "2x", are refused whole rather than read as 2, and the
  // last count is too large for a 32-bit integer.
  for (const char* count : {"", "0", "10", "-1", "2x", "999999999999"})
    EXPECT_EQ(uploads.reply({{"count", count}}, {})["code"], 1) << count;
}

}  // namespace
