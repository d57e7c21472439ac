#include "ui/RemoteImage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/RunLoop.h"
#include "support/HangGuard.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

namespace {

struct RemoteImageTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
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
  auto cached = ui::RemoteImage::cachedImage(server.url("pics/1.jpg"));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), (ui::Size{64, 48}));
}

TEST_F(RemoteImageTest, NoPictureOrNoAddressGivesNothing) {
  server.on("pics/text.jpg", testing_support::FakeReply::text("not a picture", "image/jpeg"));
  int answers = 0;
  std::shared_ptr<const ui::Image> loaded = ui::Image::empty();
  ui::RemoteImage::load(server.url("pics/text.jpg"), [&](std::shared_ptr<const ui::Image> image) {
    ++answers;
    loaded = std::move(image);
  });
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answers == 1; }, testing_support::hangGuard()));
  EXPECT_FALSE(loaded);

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
  base::RunLoop::main().runUntil([] { return false; }, base::seconds(0.5));
  EXPECT_FALSE(answered);
}

TEST_F(RemoteImageTest, AFileAddressIsReadFromTheDeviceNotFetched) {
  const auto file = sandbox.home() / "local.jpg";
  {
    std::ofstream out(file, std::ios::binary);
    out << jpeg(40, 30);
  }
  struct Case {
    std::string url;
    bool picture;
  };
  for (const Case& c : {Case{ui::RemoteImage::fileURL(file.string()), true},
                        Case{ui::RemoteImage::fileURL((sandbox.home() / "missing.jpg").string()), false}}) {
    SCOPED_TRACE(c.url);
    bool answered = false;
    std::shared_ptr<const ui::Image> loaded;
    ui::RemoteImage::load(c.url, [&](std::shared_ptr<const ui::Image> image) {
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

}  // namespace
