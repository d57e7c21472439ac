/*
 * Checks that pictures load by address from a fake server and by path from the device, and that
 * the two ways stay apart. A load reports through a callback, where a null picture means failure,
 * and the tests spin the main run loop until that callback has set a flag or raised a count. The
 * loader, the HTTP client and the picture pipeline are shared by the whole process, so work or
 * cached pictures can outlive the code that asked for them.
 */
#include "ui/RemoteImage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/RunLoop.h"
#include "support/HangGuard.h"
#include "net/Digest.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "support/FakeApiServer.h"
#include "support/FileOpens.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImagePipeline.h"

namespace {

namespace fs = std::filesystem;

struct RemoteImageTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  // The body runs before the members are destroyed, so loads are cancelled while the server and
  // the sandbox still exist. The tests' callbacks capture local variables by reference, and those
  // are already gone here, so a late answer must not arrive.
  ~RemoteImageTest() override {
    net::ImageLoader::shared()->cancelAll();
    net::HttpClient::shared().cancelAll();
  }
  static std::string jpeg(int width, int height) {
    return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(width * height * 4, 200))->jpegData(0.8);
  }
};

TEST_F(RemoteImageTest, APictureArrivesAsAnImageAndIsThenCached) {
  server.on("pics/1.jpg", testing_support::FakeReply::text(jpeg(64, 48), "image/jpeg"));
  std::shared_ptr<const ui::Image> loaded;
  bool answered = false;
  ui::RemoteImage::load(server.url("pics/1.jpg"), [&](std::shared_ptr<const ui::Image> image) {
    answered = true;
    loaded = std::move(image);
  });
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answered; }, testing_support::hangGuard()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->size(), (ui::Size{64, 48}));
  // The second lookup takes no callback and no turn of the run loop: the picture must already be
  // held under the same address.
  auto cached = ui::RemoteImage::cachedImage(server.url("pics/1.jpg"));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), (ui::Size{64, 48}));
}

TEST_F(RemoteImageTest, NoPictureOrNoAddressGivesNothing) {
  server.on("pics/text.jpg", testing_support::FakeReply::text("not a picture", "image/jpeg"));
  int answers = 0;
  // Starts out non-null, so the check for null below passes only if the callback really delivered
  // null.
  std::shared_ptr<const ui::Image> loaded = ui::Image::empty();
  ui::RemoteImage::load(server.url("pics/text.jpg"), [&](std::shared_ptr<const ui::Image> image) {
    ++answers;
    loaded = std::move(image);
  });
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answers == 1; }, testing_support::hangGuard()));
  EXPECT_FALSE(loaded);

  // An empty address is answered inside the call itself, which returns handle 0. The count
  // therefore goes from 1 to 2 without the run loop turning.
  EXPECT_EQ(ui::RemoteImage::load("", [&](std::shared_ptr<const ui::Image> image) {
              ++answers;
              EXPECT_FALSE(image);
            }),
            0u);
  EXPECT_EQ(answers, 2) << "an empty address fails at once";
}

TEST_F(RemoteImageTest, ACancelledLoadNeverAnswers) {
  auto reply = testing_support::FakeReply::text(jpeg(8, 8), "image/jpeg");
  reply.delay = 0.2;
  server.on("pics/slow.jpg", reply);
  bool answered = false;
  auto handle = ui::RemoteImage::load(server.url("pics/slow.jpg"), [&](auto) { answered = true; });
  ASSERT_NE(handle, 0u);
  ui::RemoteImage::cancel(handle);
  // The condition never holds, so the loop runs for the full 0.5 seconds, well past the reply's
  // delay of 0.2. An answer that survived the cancel would have time to show up.
  base::RunLoop::main().runUntil([] { return false; }, base::seconds(0.5));
  EXPECT_FALSE(answered);
}

TEST_F(RemoteImageTest, AFileTheApplicationNamesIsReadFromTheDeviceNotFetched) {
  const auto file = sandbox.home() / "local.jpg";
  {
    // The inner scope closes the stream, so all bytes are in the file before it is loaded.
    std::ofstream out(file, std::ios::binary);
    out << jpeg(40, 30);
  }
  struct Case {
    fs::path file;
    bool picture;
  };
  // Both files must produce an answer; the missing one answers with null instead of staying
  // silent.
  for (const Case& c : {Case{file, true}, Case{sandbox.home() / "missing.jpg", false}}) {
    SCOPED_TRACE(c.file);
    bool answered = false;
    std::shared_ptr<const ui::Image> loaded;
    ui::RemoteImage::loadFile(c.file, {}, [&](std::shared_ptr<const ui::Image> image) {
      answered = true;
      loaded = std::move(image);
    });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answered; }, testing_support::hangGuard()));
    ASSERT_EQ(loaded != nullptr, c.picture);
    if (loaded) {
      EXPECT_EQ(loaded->size(), (ui::Size{40, 30}));
    }
  }
  EXPECT_TRUE(server.requests().empty()) << "nothing asked of a server";
}

// An address comes from outside (a reply's picture): whatever its spelling, one that names a
// file on the device, or a picture the decoded cache holds for a file or a record, gives
// nothing, and the file is never opened.
TEST_F(RemoteImageTest, NoAddressReadsAPictureOnTheDevice) {
  const testing_support::OutsideFolder outside(sandbox);
  const fs::path album = sandbox.home() / "Documents" / "album.jpg";
  const fs::path foreign = outside.path / "pic.jpg";
  fs::create_directories(album.parent_path());
  const std::string picture = jpeg(40, 30);
  std::ofstream(album, std::ios::binary) << picture;
  std::ofstream(foreign, std::ios::binary) << picture;
  // Half of 40 by 30. The same size is used for decoding here and for the lookups below, so a
  // cache entry made here would match if an address could reach it.
  const ui::Size shownAt{20, 15};
  // The album's picture shown, and a record's picture restored, as the application does.
  int decoded = 0;
  // Only successful decodes are counted, so the wait for 2 also proves that both pictures were
  // really decoded before any address is tried.
  ui::RemoteImage::loadFile(album, shownAt, [&](auto image) { decoded += image != nullptr; });
  const std::string kept = jpeg(12, 12);
  ui::ImagePipeline::shared()->decodeData("certificate", kept, shownAt, [&](auto image) { decoded += image != nullptr; });
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return decoded == 2; }, testing_support::hangGuard()));

  // This spelling names the record's picture by the digest of its bytes. With six spellings for
  // each of the two files, the list comes to 13 addresses.
  std::vector<std::string> addresses = {"<data>" + net::sha256Hex(kept)};
  for (const fs::path& file : {album, foreign})
    for (const std::string& address : std::vector<std::string>{
             "file://" + file.string(), "FILE://" + file.string(), "file:" + file.string(),
             "file://localhost" + file.string(), file.string(), "data:image/jpeg;base64,/9j/4AAQ"})
      addresses.push_back(address);
  // Watching begins after the files are written and the album decoded, so those legitimate
  // openings are not counted.
  testing_support::FileOpens opens({album, foreign});
  // If the watch could not be set up, a count of zero openings would prove nothing, so the test
  // stops here.
  ASSERT_TRUE(opens.watching());
  for (const auto& address : addresses) {
    // Each address is tried without a size and at the size decoded above.
    for (const ui::Size size : {ui::Size{}, shownAt}) {
      SCOPED_TRACE(address + " at " + std::to_string(size.width));
      bool answered = false;
      std::shared_ptr<const ui::Image> loaded = ui::Image::empty();
      ui::RemoteImage::load(address, size, [&](std::shared_ptr<const ui::Image> image) {
        answered = true;
        loaded = std::move(image);
      });
      ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answered; }, testing_support::hangGuard()));
      EXPECT_FALSE(loaded);
      EXPECT_FALSE(ui::RemoteImage::cachedImage(address, size));
      EXPECT_EQ(opens.take(), 0) << "the file was opened";
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
