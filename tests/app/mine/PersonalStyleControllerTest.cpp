/*
 * Exercises the photo page: a grid of up to six pictures with an add cell, filled from the stored
 * record, the album picker or a direct upload. A successful upload extends the page's state and
 * the stored record together, while a refused or failed one leaves both as they were. Pictures and
 * addresses run in parallel lists, and the save button hands the addresses to the resume block.
 * Stored pictures are decoded in the background, so open waits for them before a test looks at the
 * grid.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Account/PhotoPersonal.h"
#include "Mine/PersonalStyleController.h"
#include "ProfileFixture.h"
#include "media/AssetPickerController.h"
#include "media/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace mine_test {
namespace {

// Builds the upload reply with addresses p0, p1 and so on; count may differ from the number of
// pictures sent, which is how the failure cases get too few addresses.
base::Value urlsReply(int count, int code = 0) {
  base::Value data = base::Value::array();
  for (int i = 0; i < count; ++i) data.push_back({{"url", "http://img/p" + std::to_string(i) + ".jpg"}});
  return {{"code", code}, {"data", data}};
}

class PersonalStyleTest : public ProfileFixture {
 protected:
  std::shared_ptr<PersonalStyleController> page;
  // Stays without a value until the resume block runs, so a save with no photos differs from no
  // save at all.
  std::optional<std::vector<std::string>> saved;

  // Writes pictures and addresses at matching indexes, the pairing the page relies on. It must run
  // before open, which reads the store.
  void storePhotos(int count) {
    PhotoPersonal stored;
    for (int i = 0; i < count; ++i) {
      // The shade argument changes with i to give different pictures; the cast to one byte would
      // wrap from i = 7 (280 becomes 24), beyond the counts used here.
      const std::string jpeg = picture(20, 20, std::uint8_t(40 * i))->jpegData(0.1);
      stored.arrImageOwn.emplace_back(jpeg.begin(), jpeg.end());
      stored.arrUrlOwn.push_back("http://img/old" + std::to_string(i) + ".jpg");
    }
    ASSERT_TRUE(stored.savePhotoPersonal(stored));
  }

  void open() {
    page = AllocDeallocViewController::create<PersonalStyleController>();
    page->setTitle("个人风采（选填）");
    page->setResume([this](const std::vector<std::string>& urls) { saved = urls; });
    push(page);
    // The stored photos arrive decoded; the overlay stands until they have.
    EXPECT_TRUE(harness.waitForPictures());
    harness.advance(1);
  }

  // The grid: where the add cell ("upLoad") or the first photo (tag 1000) stands.
  std::shared_ptr<ui::View> grid() const {
    // At six photos there is no add cell, so the first photo leads to the grid instead. photoCells
    // and addCell go through the result directly and therefore need one of the two on screen.
    auto member = harness.findPicture("upLoad");
    if (!member) member = page->view()->viewWithTag(1000);
    return member ? member->superview() : nullptr;
  }
  // Photo tags are multiples of 1000 starting at 1000, so the lower bound leaves out image views
  // that are not photos.
  std::size_t photoCells() const {
    std::size_t count = 0;
    for (const auto& view : grid()->subviews())
      if (std::dynamic_pointer_cast<ui::ImageView>(view) && view->tag() >= 1000) ++count;
    return count;
  }
  // The grid's first button is the add cell; null means that the grid has none, as with six
  // photos.
  std::shared_ptr<ui::Button> addCell() const {
    for (const auto& view : grid()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
    return nullptr;
  }
  // Chooses the first `count` album pictures in the picker the add cell opens.
  void pickFromAlbum(std::size_t count, int expectedMaximum) {
    // The library is filled before the picker opens, and holds three pictures, so count can be at
    // most 3.
    media::PhotoLibrary::shared()->setPictures({picture(40, 40, 1), picture(40, 40, 2), picture(40, 40, 3)});
    ASSERT_TRUE(harness.tap(addCell())) << harness.lastError();
    ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
    harness.advance(1);
    auto picker = std::dynamic_pointer_cast<media::AssetPickerController>(page->presentedViewController());
    ASSERT_TRUE(picker);
    // The limit is the number of free places: 6 on an empty page, 2 when four photos are already
    // there.
    EXPECT_EQ(picker->maximumNumberOfSelection(), expectedMaximum);
    for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(picker->toggle(i));
    picker->done();
  }

  // Goes past the picker and its selection limit. expectedRequests is the total the upload route
  // should have received so far, not the number from this call; 0 skips the wait, for uploads that
  // must not be sent.
  void upload(std::size_t count, std::size_t expectedRequests) {
    std::vector<std::shared_ptr<const ui::Image>> images;
    for (std::size_t i = 0; i < count; ++i) images.push_back(picture(30, 30, std::uint8_t(10 * i)));
    page->uploadImage(images);
    if (expectedRequests) {
      ASSERT_TRUE(waitForRequests(kUploadRoute, expectedRequests));
    }
  }
};

TEST_F(PersonalStyleTest, AnEmptyStoreShowsOnlyTheAddCell) {
  signIn();
  open();
  EXPECT_EQ(photoCells(), 0u);
  auto add = addCell();
  ASSERT_TRUE(add);
  EXPECT_NEAR(add->frame().origin.x, 16, 1e-9);
  EXPECT_NEAR(add->frame().origin.y, 30, 1e-9);
}

TEST_F(PersonalStyleTest, StoredPhotosComeBackAndSaveHandsTheirAddressesBack) {
  signIn();
  storePhotos(5);
  open();
  EXPECT_EQ(photoCells(), 5u);
  ASSERT_TRUE(addCell()) << "the sixth cell is the add cell";
  // Three cells and four gaps of 16 fill a row, hence the 64. The sixth cell is third in the
  // second row: on a screen 375 wide, side is about 103.67, x about 255.33 and y about 149.67.
  const double side = (ui::Screen::main().bounds().size.width - 64) / 3;
  EXPECT_NEAR(addCell()->frame().origin.x, 16 + (side + 16) * 2, 1e-9);
  EXPECT_NEAR(addCell()->frame().origin.y, 30 + side + 16, 1e-9);
  ASSERT_TRUE(harness.tap(saveButtonOf(page))) << harness.lastError();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->size(), 5u);
  EXPECT_EQ(saved->front(), "http://img/old0.jpg");
}

TEST_F(PersonalStyleTest, APickedAlbumPictureIsUploadedAtOnceAndStored) {
  signIn();
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(2)));
  open();
  pickFromAlbum(2, 6);
  ASSERT_TRUE(waitForRequests(kUploadRoute, 1));
  // Both pictures travel as parts of one request.
  EXPECT_EQ(server.requestsTo(kUploadRoute)[0].parts.size(), 2u);
  // The request's arrival says nothing about its reply, so the wait is for the state that the
  // reply changes.
  ASSERT_TRUE(settle([&] { return page->state().arrUrl.size() == 2; }));
  EXPECT_EQ(photoCells(), 2u);
  const auto stored = PhotoPersonal::photoPersonal();
  EXPECT_EQ(stored.arrUrlOwn, (std::vector<std::string>{"http://img/p0.jpg", "http://img/p1.jpg"}));
  EXPECT_EQ(stored.arrImageOwn.size(), 2u);
  EXPECT_TRUE(saveButtonOf(page)->isEnabled());
}

TEST_F(PersonalStyleTest, SixAtMost) {
  signIn();
  storePhotos(4);
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(2)));
  open();
  // 4 + 3 makes 7, and the whole batch is refused; the two that would still fit are not sent
  // either.
  upload(3, 0);
  EXPECT_EQ(hudText(), "最多6张");
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(saveButtonOf(page)->isEnabled());
  harness.advance(1);
  EXPECT_EQ(hudText(), "");

  pickFromAlbum(2, 2);
  ASSERT_TRUE(waitForRequests(kUploadRoute, 1));
  ASSERT_TRUE(settle([&] { return page->state().arrImage.size() == 6; }));
  EXPECT_EQ(photoCells(), 6u);
  EXPECT_FALSE(addCell()) << "no add cell at six";
}

TEST_F(PersonalStyleTest, AFailedUploadKeepsThePictureOutAndSaysSo) {
  signIn();
  storePhotos(1);
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* message;
  };
  // Code 0 is not enough for success: with one picture sent, an empty address list gives one
  // message and a missing data member another. A missing code reads as a refusal.
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json(urlsReply(1, 2)), "对不起，上传失败"},
      {"no code", testing_support::FakeReply::json({{"data", urlsReply(1)["data"]}}), "对不起，上传失败"},
      {"fewer addresses", testing_support::FakeReply::json(urlsReply(0)), "上传失败"},
      {"no data", testing_support::FakeReply::json({{"code", 0}}), "网络原因，上传失败！"},
      {"server error", testing_support::FakeReply::text("", "text/html", 500), "网络原因，上传失败！"},
  };
  open();
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kUploadRoute, c.reply);
    upload(1, ++sent);
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    // One photo was stored at the start, so 1 here means that nothing was added.
    EXPECT_EQ(page->state().arrImage.size(), 1u);
    EXPECT_EQ(photoCells(), 1u);
    EXPECT_EQ(PhotoPersonal::photoPersonal().arrUrlOwn, (std::vector<std::string>{"http://img/old0.jpg"}));
    EXPECT_TRUE(saveButtonOf(page)->isEnabled());
    // Clears the message before the next case, since the first two expect the same text.
    harness.advance(1);
  }
}

// The stored photos are decoded off the main thread for their cells; one that is no
// picture leaves its cell empty with one log line, and the overlay goes once all are there.
TEST_F(PersonalStyleTest, StoredPhotosArriveForTheirCellsAndABrokenOneStaysEmpty) {
  signIn();
  // A first visit decodes the screen's own small resource pictures, once for all.
  open();
  navigation->popViewControllerAnimated(false);
  harness.advance(1);
  storePhotos(2);
  PhotoPersonal stored = PhotoPersonal::photoPersonal();
  // The broken bytes and their address go in at the same index, keeping the lists paired: good,
  // broken, good.
  stored.arrImageOwn.insert(stored.arrImageOwn.begin() + 1, base::Bytes{'n', 'o', 'n', 'e'});
  stored.arrUrlOwn.insert(stored.arrUrlOwn.begin() + 1, "http://img/broken.jpg");
  ASSERT_TRUE(stored.savePhotoPersonal(stored));
  // Read after the first visit and the stored pictures' preparation, so the later comparison
  // covers the second opening alone.
  const auto onMainThread = ui::codec::mainThreadDecodes();
  ::testing::internal::CaptureStderr();
  open();
  const std::string log = ::testing::internal::GetCapturedStderr();

  ASSERT_EQ(photoCells(), 3u);
  const auto photos = page->state().arrImage;
  // Tags follow the index: 0 has 1000, 2 has 3000, and the broken photo between them has 2000.
  for (int k : {0, 2}) {
    auto cell = std::dynamic_pointer_cast<ui::ImageView>(page->view()->viewWithTag(1000 * (k + 1)));
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->image()->isEmpty()) << k;
    EXPECT_EQ(cell->image()->size(), (ui::Size{20, 20})) << "a small photo stays as it is";
    // Compares the pointers: cell and state share one image object, not two equal copies.
    EXPECT_EQ(cell->image(), photos[static_cast<std::size_t>(k)]);
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(page->view()->viewWithTag(2000))->image()->isEmpty());
  EXPECT_TRUE(photos[1]->isEmpty());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("personal style photo"), std::string::npos) << log;
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
  EXPECT_TRUE(addCell()) << "the overlay is gone: the add cell takes a tap";
  EXPECT_TRUE(harness.tap(addCell())) << harness.lastError();
}

TEST_F(PersonalStyleTest, AScreenClosedBeforeItsPhotosArriveDropsThem) {
  signIn();
  storePhotos(3);
  // Pushed directly because the fixture's open waits for the pictures, and here the screen must go
  // while they are still outstanding.
  page = AllocDeallocViewController::create<PersonalStyleController>();
  push(page);
  std::weak_ptr<PersonalStyleController> closed = page;
  navigation->popViewControllerAnimated(false);
  // Drops the test's own reference; closed can then expire only if pending decodes do not hold the
  // screen.
  page.reset();
  harness.advance(1);
  EXPECT_TRUE(closed.expired());
  EXPECT_EQ(ui::ImagePipeline::shared()->decodesInFlight(), 0u) << "nobody waits for them any more";
  EXPECT_TRUE(harness.waitForPictures());
}

TEST_F(PersonalStyleTest, CameraPicturesAreReducedOnlyWhenBothSidesAreLarge) {
  struct Case {
    int width, height;
    double expectedWidth, expectedHeight;
  };
  // 1000 x 2000 shrinks to a fifth, 200 x 400, keeping its proportions. 600 x 2000 stays whole
  // because its width is small, however tall it is, and 800 x 1400 stays too.
  const Case cases[] = {{800, 1400, 800, 1400}, {1000, 2000, 200, 400}, {600, 2000, 600, 2000}};
  for (const auto& c : cases) {
    auto reduced = PersonalStyleController::reducedCameraImage(picture(c.width, c.height, 9));
    EXPECT_EQ(reduced->size().width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(reduced->size().height, c.expectedHeight) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace mine_test
