/*
 * Exercises a page that shows one photo: which picture it displays while an address loads, where a
 * tap goes, and what a long press offers. The page sits on a hosted screen, so touches go through
 * the application harness, and remote pictures come from a fake server. Loading waits on the run
 * loop with a time limit, while the gesture and saving tests move a manual clock by hand.
 */
#include "media/PickerPhotoPage.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "support/HangGuard.h"
#include "media/PhotoLibrary.h"
#include "media/PickerPhotoPageDelegate.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

namespace {

// Four bytes per pixel, all 150 and so the same grey throughout; the tests tell these pictures
// apart by identity or size, not by color.
std::shared_ptr<const ui::Image> picture(int width, int height) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(width * height * 4, 150));
}

// Leaves the address unset, so the page has nothing to load and can show the picture straight
// away.
media::PickerPhoto inHand(std::shared_ptr<const ui::Image> image) {
  media::PickerPhoto photo;
  photo.image = std::move(image);
  return photo;
}

struct Taps : media::PickerPhotoPageDelegate {
  int count = 0;
  void photoPageDidTap(media::PickerPhotoPage&) override { ++count; }
};

struct PickerPhotoPageTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<media::PickerPhotoPage> page = media::PickerPhotoPage::create({0, 0, 375, 667});
  void SetUp() override {
    app.host(screen);
    screen->view()->addSubview(page);
  }
  // The loader and the HTTP client are shared by the whole process. A load left running by a
  // failed test is cancelled here, while the page and the sandbox still exist, so it cannot reach
  // into the next test.
  ~PickerPhotoPageTest() override {
    net::ImageLoader::shared()->cancelAll();
    net::HttpClient::shared().cancelAll();
  }
};

TEST_F(PickerPhotoPageTest, ShowsThePictureAtHandOrTheThumbnailUntilTheAddressLoads) {
  auto shown = picture(300, 200);
  page->setPhoto(inHand(shown));
  // Comparing shared pointers asks for the very same picture object, not an equal copy.
  EXPECT_EQ(page->image(), shown);
  EXPECT_FALSE(page->isLoading());

  testing_support::FakeApiServer server;
  auto reply = testing_support::FakeReply::text(picture(80, 60)->jpegData(0.9), "image/jpeg");
  server.on("p/1.jpg", reply);
  media::PickerPhoto remote;
  remote.url = server.url("p/1.jpg");
  remote.thumbnail = picture(8, 6);
  page->setPhoto(remote);
  EXPECT_EQ(page->image(), remote.thumbnail);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !page->isLoading(); }, testing_support::hangGuard()));
  // The reply is 80 by 60 and the thumbnail 8 by 6, so the size proves that the loaded picture
  // took its place.
  EXPECT_EQ(page->image()->size(), (ui::Size{80, 60}));

  media::PickerPhoto missing;
  // The server was given no reply for this path, so the load has to fail.
  missing.url = server.url("p/none.jpg");
  missing.thumbnail = picture(4, 3);
  page->setPhoto(missing);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !page->isLoading(); }, testing_support::hangGuard()));
  EXPECT_EQ(page->image(), missing.thumbnail) << "a picture that fails to load leaves the thumbnail";
}

TEST_F(PickerPhotoPageTest, ASingleTapGoesToTheTapHandlerWhenSetElseToTheDelegate) {
  testing_support::ManualClockScope clock;
  page->setPhoto(inHand(picture(100, 100)));
  auto taps = std::make_shared<Taps>();
  page->setDelegate(taps);
  ASSERT_TRUE(app.tap(page));
  // The clock stands still until it is moved, so whatever a tap schedules before it is reported
  // falls due here.
  app.advance(0.4);
  EXPECT_EQ(taps->count, 1);

  int handled = 0;
  page->setTapHandler([&handled](media::PickerPhotoPage&) { ++handled; });
  ASSERT_TRUE(app.tap(page));
  app.advance(0.4);
  EXPECT_EQ(handled, 1);
  // Still 1 from the first half: a tap handler replaces the delegate and does not merely run
  // beside it.
  EXPECT_EQ(taps->count, 1);
}

TEST_F(PickerPhotoPageTest, ALongPressOffersToSaveThePictureIntoTheAlbum) {
  testing_support::ManualClockScope clock;
  auto library = media::PhotoLibrary::shared();
  library->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  page->setPhoto(inHand(picture(100, 100)));
  ASSERT_TRUE(app.longPress(page, 1)) << app.lastError();
  ASSERT_EQ(app.sheets().size(), 1u);
  EXPECT_EQ(app.sheets()[0]->title(), media::PickerPhotoPage::kSheetTitle);
  ASSERT_TRUE(app.pressAlertButton(media::PickerPhotoPage::kSaveTitle)) << app.lastError();
  app.advance(0.1);
  std::size_t saved = 0;
  // A true adds 1, so this counts regular files and passes over folders.
  for (const auto& entry : std::filesystem::directory_iterator(library->albumFolder())) saved += entry.is_regular_file();
  EXPECT_EQ(saved, 1u);
}

// Whatever became of the picture, the user is told: saved, refused by the album with where
// to allow it (the user's own choice, no fault to log), or not written.
TEST_F(PickerPhotoPageTest, ASaveTellsTheUserWhatBecameOfThePicture) {
  struct Case {
    media::AuthorizationStatus status;
    bool fails;
    std::string told;
    bool logged;
  };
  const Case cases[] = {
      {media::AuthorizationStatus::Authorized, false, media::PickerPhotoPage::kSavedText, false},
      {media::AuthorizationStatus::Denied, false, media::PickerPhotoPage::kSaveRefusedText, false},
      {media::AuthorizationStatus::Authorized, true, media::PickerPhotoPage::kSaveFailedText, true},
  };
  testing_support::ManualClockScope clock;
  page->setPhoto(inHand(picture(100, 100)));
  for (const auto& c : cases) {
    auto library = media::PhotoLibrary::shared();
    library->setAuthorizationStatus(c.status);
    // Set in both directions on every round, so no case inherits the failure switch of the one
    // before.
    library->setSaveFails(c.fails);
    // Messages already waiting are taken away, so the comparison below sees this case's message
    // and no other.
    ui::Application::shared().takeBriefMessages();
    ASSERT_TRUE(app.longPress(page, 1)) << app.lastError();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(app.pressAlertButton(media::PickerPhotoPage::kSaveTitle)) << app.lastError();
    app.advance(0.1);
    // The capture began after the sheet was opened, so the log covers the save alone. It is ended
    // before the checks, which lets their own output through.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.briefMessages(), std::vector<std::string>{c.told});
    EXPECT_EQ(!log.empty(), c.logged) << c.told << ": " << log;
    app.advance(3);
  }
}

}  // namespace
