// The text view with a hint while empty, and image views filled from an address with a
// placeholder until the picture comes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/ApiSessionManager.h"
#include "support/HangGuard.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/PlaceholderTextView.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImagePipeline.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

namespace {

using testing_support::FakeReply;

// A plain picture of the given size as JPEG bytes, at four bytes a pixel: 40 by 40 takes 6400.
// Pictures served by the tests are told apart by their size alone, since JPEG does not keep pixel
// values exactly.
std::string jpeg(int width, int height) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(width * height * 4, 120))->jpegData(0.8);
}

struct ReadyMadeViewsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  // The destructor body runs before the members are destroyed, so loads and requests are cancelled
  // while the server and the sandbox still exist. Both clients are shared by the whole process,
  // and work left in them would run on into the next test.
  ~ReadyMadeViewsTest() override {
    net::ImageLoader::shared()->cancelAll();
    net::HttpClient::shared().cancelAll();
  }
};

TEST_F(ReadyMadeViewsTest, TheHintShowsWhileTheTextViewIsEmpty) {
  testing_support::AppHarness app;
  auto screen = ui::ViewController::create();
  app.host(screen);
  auto box = PlaceholderTextView::create({20, 100, 300, 80});
  box->setPlaceholder("请输入");
  screen->view()->addSubview(box);
  EXPECT_TRUE(box->showsPlaceholder());
  EXPECT_NE(app.dump().find("placeholder=\"请输入\""), std::string::npos);
  ASSERT_TRUE(app.fillField(0, "咳嗽"));
  EXPECT_FALSE(box->showsPlaceholder());
  // The hint must leave the dump as well as the flag, because the dump is what other tests read
  // the screen from.
  EXPECT_EQ(app.dump().find("placeholder="), std::string::npos);
  ASSERT_TRUE(app.fillField(0, ""));
  EXPECT_TRUE(box->showsPlaceholder());
}

TEST_F(ReadyMadeViewsTest, AnImageViewShowsThePlaceholderUntilThePictureComes) {
  server.on("pics/a.jpg", FakeReply::text(jpeg(40, 40), "image/jpeg"));
  // 2 * 2 pixels at four bytes each make the 16 bytes. The checks below compare pointers, so they
  // ask for this very object and not for one that looks the same.
  auto placeholder = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 255));
  auto view = ui::ImageView::create({0, 0, 40, 40});
  ImageViewLoader loader;
  loader.setImageWithURL(view, server.url("pics/a.jpg"), placeholder);
  // The run loop has not turned yet, so the placeholder must have been set within the call itself.
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return view->image() != placeholder; }, testing_support::hangGuard()));
  EXPECT_EQ(view->image()->size(), (ui::Size{40, 40}));

  // No reply is registered for this path. The view still shows the 40 by 40 picture at this point,
  // so the call must also put the placeholder back in its place.
  loader.setImageWithURL(view, server.url("pics/missing.jpg"), placeholder);
  ASSERT_TRUE(
      base::RunLoop::main().runUntil([] {
      // A failed load changes nothing on the view that could be waited for, so the wait is for the
      // network to fall idle instead.
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }, base::seconds(5)));
  // Callbacks already queued on the main loop get their turn before the check, so a late change of
  // the picture would be seen.
  base::RunLoop::main().runPending();
  EXPECT_EQ(view->image(), placeholder) << "a picture that never came leaves the placeholder";
}

TEST_F(ReadyMadeViewsTest, ANewAddressReplacesTheLoadStillPending) {
  FakeReply slow = FakeReply::text(jpeg(64, 48), "image/jpeg");
  // The old picture is held back 0.3 seconds, so the second address is asked for while the first
  // is still loading.
  slow.delay = 0.3;
  server.on("pics/old.jpg", slow);
  server.on("pics/new.jpg", FakeReply::text(jpeg(32, 32), "image/jpeg"));
  auto view = ui::ImageView::create({0, 0, 32, 32});
  ImageViewLoader loader;
  loader.setImageWithURL(view, server.url("pics/old.jpg"));
  loader.setImageWithURL(view, server.url("pics/new.jpg"));
  EXPECT_EQ(loader.url(), server.url("pics/new.jpg"));
  // No placeholder was given, so the view's image stays null until a picture lands.
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return view->image() != nullptr; }, testing_support::hangGuard()));
  // Half a second outlasts the 0.3 second delay, so the old reply has had time to arrive and do
  // harm if it were still wanted.
  base::RunLoop::main().runFor(base::seconds(0.5));
  EXPECT_EQ(view->image()->size(), (ui::Size{32, 32})) << "the row's old picture never lands on it";
}

// A view asked again for the address it already loads or shows (a reload of its row) keeps
// what it has, without a word to the caches or the server; anything else is asked anew.
TEST_F(ReadyMadeViewsTest, TheSameAddressForTheSameViewIsAskedOnceWhileItComesOrShows) {
  FakeReply slow = FakeReply::text(jpeg(40, 40), "image/jpeg");
  // The delay keeps the first request open long enough for the second ask to fall inside it.
  slow.delay = 0.2;
  server.on("pics/slow.jpg", slow);
  server.on("pics/a.jpg", FakeReply::text(jpeg(40, 40), "image/jpeg"));
  auto placeholder = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 255));
  const auto settle = [] {
    return base::RunLoop::main().runUntil([] { return net::HttpClient::shared().runningCount() == 0; },
                                          testing_support::hangGuard());
  };
  const auto arrived = [&](const std::shared_ptr<ui::ImageView>& view) {
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return view->image() != placeholder; },
                                               testing_support::hangGuard()));
  };
  // Nothing of the first picture is left in memory or on disk.
  const auto forgetAll = [] {
    // With the pipeline, the memory and the disk emptied, a repeated ask can only keep what the
    // view has or go to the server, so the request count tells the two apart.
    ui::ImagePipeline::shared()->removeAll();
    net::ImageLoader::shared()->clearMemory();
    net::ImageLoader::shared()->clearDisk();
  };
  struct Case {
    const char* name;
    std::string path;
    // Between the first ask and the second: what happens to the view, its picture and the caches.
    std::function<void(const std::shared_ptr<ui::ImageView>& view)> between;
    ui::Size secondSize;
    bool otherView;
    // Requests the server should see for both asks together: 1 when the second is absorbed, 2 when
    // it goes out again.
    std::size_t requests;
  } cases[] = {
      {"while on its way", "pics/slow.jpg",
       [&](const auto&) {
         // Waits for the server to have seen the request, not for the picture, so the second ask
         // comes while the load is under way.
         ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !server.requestsTo("pics/slow.jpg").empty(); },
                                                    testing_support::hangGuard()));
       },
       {}, false, 1},
      {"while it shows", "pics/a.jpg", [&](const auto& view) { arrived(view); forgetAll(); }, {}, false, 1},
      {"after it failed", "pics/missing.jpg", [&](const auto&) { settle(); }, {}, false, 2},
      {"at another size", "pics/a.jpg", [&](const auto& view) { arrived(view); forgetAll(); }, {20, 20}, false, 2},
      {"for another view", "pics/a.jpg", [&](const auto& view) { arrived(view); forgetAll(); }, {}, true, 2},
      {"once another picture replaced it", "pics/a.jpg",
       [&](const std::shared_ptr<ui::ImageView>& view) {
         arrived(view);
         // The picture is replaced behind the loader's back. The address it last loaded is still
         // the same, yet the view no longer shows that picture, so the second ask must go out.
         view->setImage(ui::Image::withPixels(3, 3, std::vector<std::uint8_t>(36, 0)));
         forgetAll();
       },
       {}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forgetAll();
    // The server's record runs on through all the cases, and four of them share pics/a.jpg, so
    // each case counts only what it adds.
    const std::size_t before = server.requestsTo(c.path).size();
    // Each case gets a new view and a new loader, so nothing remembered from the case before can
    // absorb a request.
    auto view = ui::ImageView::create({0, 0, 40, 40});
    ImageViewLoader loader;
    loader.setImageWithURL(view, server.url(c.path), placeholder);
    c.between(view);
    const auto second = c.otherView ? ui::ImageView::create({0, 0, 40, 40}) : view;
    loader.setImageWithURL(second, server.url(c.path), placeholder, c.secondSize);
    ASSERT_TRUE(settle());
    // The missing picture never comes, and waiting for it would only run into the guard. In the
    // other cases this proves that the second view did end up with a picture.
    if (c.path != "pics/missing.jpg") arrived(second);
    EXPECT_EQ(server.requestsTo(c.path).size() - before, c.requests);
  }
}

}  // namespace
