// The certificates screen of a doctor's certification: two strips of uploaded pictures,
// their limits and tags, uploads from album and camera, failures that change nothing,
// the store, the browser's deletions, the examples and the hand-over to the details screen.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Account/NextCertifyController.h"
#include "CertifyFixture.h"
#include "Tool/BrowserPhotoController.h"
#include "Tool/NoPictureViewController.h"
#include "Tool/PhotoBrowser.h"
#include "media/AssetPickerController.h"
#include "media/ImagePickerController.h"
#include "ui/AlertView.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/TapGestureRecognizer.h"

namespace certify_test {
namespace {

// Runs the certificates screen through the fixture's store, album, camera, fake server and
// hand-driven clock, then compares four things: the screen's state, the tiles in its strips, the
// saved record and the message overlay. A test fills the store first, because the screen reads it
// on its first appearance, and sets the server's reply before choosing pictures. After a choice it
// waits for the request to arrive, then for the loading overlay to go, and only then reads
// results. Clock steps after that decide whether a message is still up. The helpers here choose
// pictures and open the browser on a tile.
class CertifyTest : public CertifyFixture {
 protected:
  // Chooses the first `count` of the album's pictures (of one colour each: `shade`,
  // `shade` + 1, `shade` + 2) in the picker the add button opens. The clock stands still
  // from the choice on, so the failure message of the answer can be watched from its start.
  void pickFromAlbum(const std::shared_ptr<ui::Button>& add, std::size_t count, int expectedMaximum,
                     std::uint8_t shade = 1) {
    // The album always holds three pictures, so `count` can be 3 at most. Their shades differ by
    // one, which lets a tile be traced back to its pick: a `shade` of 10 gives 10, 11 and 12.
    media::PhotoLibrary::shared()->setPictures(
        {picture(40, 40, shade), picture(40, 40, std::uint8_t(shade + 1)), picture(40, 40, std::uint8_t(shade + 2))});
    EXPECT_TRUE(harness.tap(add)) << harness.lastError();
    EXPECT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
    harness.advance(1);
    auto picker = std::dynamic_pointer_cast<media::AssetPickerController>(screen->presentedViewController());
    // A failed ASSERT in a helper ends only the helper. The calling test runs on and will fail
    // again at its next wait.
    ASSERT_TRUE(picker) << "no album picker";
    EXPECT_EQ(picker->maximumNumberOfSelection(), expectedMaximum);
    // A `count` of 0 selects nothing, which is how some tests check the picker's maximum alone.
    for (std::size_t i = 0; i < count; ++i) EXPECT_TRUE(picker->toggle(i));
    picker->done();
  }

  // The red of a picture's first pixel: which album picture a tile shows.
  static int shadeOf(const std::shared_ptr<const ui::Image>& image) { return image ? image->pixel(0, 0)[0] : -1; }

  // Takes `image` with the camera the add button offers; the clock stands still from the choice on.
  void takePicture(const std::shared_ptr<ui::Button>& add, std::shared_ptr<const ui::Image> image) {
    // The camera picker takes its picture from the same library, so the library is reduced to this
    // one image and `pick(0)` can only mean it.
    media::PhotoLibrary::shared()->setPictures({std::move(image)});
    ASSERT_TRUE(harness.tap(add)) << harness.lastError();
    ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
    harness.advance(1);
    auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker) << "no camera";
    EXPECT_EQ(picker->sourceType(), media::ImagePickerController::SourceType::Camera);
    picker->pick(0);
  }

  // Takes a tile's tag, not its index. Licence tags end at 5000 and card tags begin at 10000, so
  // the threshold picks the strip. Returns null when no browser came up, for instance because no
  // tile has the tag.
  std::shared_ptr<PhotoBrowser> openBrowser(int tag) {
    auto strip = tag >= 10000 ? cardStrip() : licenceStrip();
    for (const auto& tile : tiles(strip)) {
      if (tile->tag() == tag) {
        EXPECT_TRUE(harness.tap(tile)) << harness.lastError();
      }
    }
    harness.advance(1);
    // The browser is looked for among all children of the navigation controller, and the first one
    // found is returned. An earlier browser must therefore be closed before the next is opened.
    for (const auto& child : navigation->childViewControllers())
      if (auto browser = std::dynamic_pointer_cast<PhotoBrowser>(child)) return browser;
    return nullptr;
  }
};

// A tile's tag is its position counted from one, times 1000 for licences and 10000 for cards: the
// third licence has 3000, the second card 20000. The add button stays until its strip is full, at
// five licences or two cards.
TEST_F(CertifyTest, StripsHoldFiveAndTwoPicturesTaggedByPosition) {
  struct Case {
    int licences, cards;
    std::vector<int> licenceTags, cardTags;
    bool licenceAdd, cardAdd;
  };
  const Case cases[] = {
      {0, 0, {}, {}, true, true},
      {1, 1, {1000}, {10000}, true, true},
      {3, 2, {1000, 2000, 3000}, {10000, 20000}, true, false},
      {5, 0, {1000, 2000, 3000, 4000, 5000}, {}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.licences) + " licences, " + std::to_string(c.cards) + " cards");
    // The store is filled before each `open`, and the screen is popped at the end of the round, so
    // each case starts with a new screen that reads its own record.
    store(c.licences, c.cards);
    open();
    EXPECT_EQ(tileTags(licenceStrip()), c.licenceTags);
    EXPECT_EQ(tileTags(cardStrip()), c.cardTags);
    for (auto [strip, expected] : {std::pair{licenceStrip(), c.licenceAdd}, std::pair{cardStrip(), c.cardAdd}}) {
      auto buttons = addButtons(strip);
      ASSERT_EQ(buttons.size(), expected ? 1u : 0u);
      if (!expected) continue;
      auto shown = tiles(strip);
      // With no tiles the bound is 0, so the button need only not start left of the strip's
      // origin.
      const double after = shown.empty() ? 0 : shown.back()->frame().maxX();
      EXPECT_GE(buttons.front()->frame().minX(), after) << "the add button stands after the last tile";
      for (const auto& tile : shown) EXPECT_FALSE(tile->frame().intersects(buttons.front()->frame()));
    }
    EXPECT_EQ(hudText(), "");
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
  }
}

// Six licences and three cards are each one over their limit. The strip is not cut down to the
// limit; it shows no tile at all.
TEST_F(CertifyTest, AStripAskedToShowTooManyDrawsNothingAndSaysSo) {
  struct Case {
    int licences, cards;
    const char* text;
  };
  const Case cases[] = {{6, 0, "最多五张"}, {0, 3, "最多两张"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    store(c.licences, c.cards);
    // Only 0.1 seconds pass here, because the default of one second would outlast the message: it
    // is gone after the further second below.
    open("", 0.1);
    EXPECT_EQ(hudText(), c.text);
    // `tiles` gives an empty list for a null strip too, so this holds whether the strip is empty
    // or shows neither an add button nor a first tile.
    EXPECT_TRUE(tiles(licenceStrip()).empty());
    EXPECT_TRUE(tiles(cardStrip()).empty());
    harness.advance(1);
    EXPECT_EQ(hudText(), "");
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
  }
}

// Both limits must be reached, width 700 and height 1500, and then each side is divided by five:
// 700x1500 becomes 140x300. One pixel less on either side, as in 699x1500 or 700x1499, leaves the
// picture as it is, and so does a great height alone, as in 600x2000.
TEST_F(CertifyTest, CameraPicturesAreScaledOnlyWhenWideAndHigh) {
  struct Case {
    int width, height;
    double expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {600, 2000, 600, 2000}, {800, 1600, 160, 320}, {699, 1500, 699, 1500},
      {700, 1499, 700, 1499}, {700, 1500, 140, 300}, {2000, 3000, 400, 600},
  };
  for (const auto& c : cases) {
    auto scaled = CertifyViewController::scaledCameraImage(picture(c.width, c.height, 9));
    EXPECT_EQ(scaled->size().width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(scaled->size().height, c.expectedHeight) << c.width << "x" << c.height;
  }
}

TEST_F(CertifyTest, AlbumPicksAreLimitedByWhatTheGroupHoldsAndFillTheStrip) {
  store(3, 1);
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(2)));
  open();
  // Three licences are stored and five are allowed, so the picker may offer 5 - 3 = 2 more.
  pickFromAlbum(addButton(licenceStrip()), 2, 2);
  ASSERT_TRUE(waitForUploads(1));
  const auto request = server.requestsTo(kUploadRoute)[0];
  // Both picks travel in one request, one part for each picture.
  EXPECT_EQ(request.parts.size(), 2u);
  EXPECT_EQ(request.param("userid"), kPid);
  ASSERT_TRUE(uploadAnswered());

  // New addresses go behind the stored ones, in the order of the reply: licence0 to licence2, then
  // new0 and new1.
  auto expectedUrls = urls("licence", 3);
  for (const auto& url : urls("new", 2)) expectedUrls.push_back(url);
  EXPECT_EQ(screen->state().licenceUrls, expectedUrls);
  ASSERT_EQ(screen->state().licencePictures.size(), 5u);
  // Album picks show their thumbnails.
  EXPECT_EQ(screen->state().licencePictures[3]->size().width, media::AssetPickerController::kThumbnailSide);
  // The picks had shades 1 and 2, so these two lines show that the pictures kept the order of
  // selection and stand beside the right addresses.
  EXPECT_EQ(shadeOf(screen->state().licencePictures[3]), 1);
  EXPECT_EQ(shadeOf(screen->state().licencePictures[4]), 2);
  EXPECT_EQ(tileTags(licenceStrip()), (std::vector<int>{1000, 2000, 3000, 4000, 5000}));
  EXPECT_TRUE(addButtons(licenceStrip()).empty()) << "five is the limit";

  // The record is read back from the store, which shows that a successful upload is saved at once,
  // without leaving the screen.
  const auto doc = stored();
  EXPECT_EQ(doc.arrUrlOne, expectedUrls);
  ASSERT_EQ(doc.arrImageOne.size(), 5u);
  EXPECT_EQ(doc.arrUrlTwo, urls("card", 1)) << "the other group is kept";
  EXPECT_EQ(doc.arrImageTwo.size(), 1u);

  // The identity-card group holds one: one more at most.
  harness.advance(1);
  // One of two cards is held, so the maximum is 2 - 1 = 1. Nothing is selected, since only the
  // limit matters here.
  pickFromAlbum(addButton(cardStrip()), 0, 1);
}

TEST_F(CertifyTest, ACameraPictureIsUploadedScaledAndShownInItsStrip) {
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(1, "card")));
  open();
  // 800x1600 reaches both scaling limits, so a fifth of each side, 160x320, has to arrive at the
  // server.
  takePicture(addButton(cardStrip()), picture(800, 1600, 77));
  ASSERT_TRUE(waitForUploads(1));
  const auto request = server.requestsTo(kUploadRoute)[0];
  ASSERT_EQ(request.parts.size(), 1u);
  // The uploaded bytes are decoded again, so the size is checked on what was really sent and not
  // on the screen's own copy.
  auto sent = ui::Image::withData(request.parts[0].bytes);
  EXPECT_EQ(sent->size().width, 160);
  EXPECT_EQ(sent->size().height, 320);
  ASSERT_TRUE(uploadAnswered());
  EXPECT_EQ(screen->state().cardUrls, urls("card", 1));
  ASSERT_EQ(screen->state().cardPictures.size(), 1u);
  EXPECT_EQ(screen->state().cardPictures[0]->size().width, 160) << "the camera picture itself is shown";
  EXPECT_EQ(tileTags(cardStrip()), (std::vector<int>{10000}));
  auto add = addButton(cardStrip());
  ASSERT_TRUE(add) << "one identity card: the add button follows the tile";
  EXPECT_GE(add->frame().minX(), tiles(cardStrip())[0]->frame().maxX());
  EXPECT_TRUE(screen->state().licenceUrls.empty());
  EXPECT_EQ(stored().arrUrlTwo, urls("card", 1));
  EXPECT_TRUE(stored().arrUrlOne.empty());
}

TEST_F(CertifyTest, ACameraPictureBeyondTheLimitIsDroppedSilently) {
  store(5, 2);
  open();
  // With five licences stored the strip has no add button to tap, so the action is called directly
  // to bring up the source sheet.
  screen->certifyAction();
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  harness.advance(1);
  auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  media::PhotoLibrary::shared()->setPictures({picture(30, 30, 5)});
  // Unlike in `takePicture`, the library is filled after the picker is already up, so
  // `viewDidLoad` is run again before the pick.
  picker->viewDidLoad();
  picker->pick(0);
  harness.advance(1);
  // The limit is applied before anything is sent: the server sees no request at all, and the full
  // strip stays at five.
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(screen->state().licencePictures.size(), 5u);
  EXPECT_EQ(hudText(), "");
  EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(CertifyTest, TheIdentityCardButtonRefusesAThirdCard) {
  store(0, 2);
  open();
  // Called directly because a full card strip has no add button. The refusal comes before the
  // source sheet, so no sheet may be up afterwards.
  screen->identifyAction();
  EXPECT_EQ(hudText(), "身份证最多两张");
  EXPECT_TRUE(harness.sheets().empty());
  // The message is still up after 0.45 seconds and gone after 0.55, which brackets its display
  // time without testing the exact instant.
  harness.advance(0.45);
  EXPECT_EQ(hudText(), "身份证最多两张");
  harness.advance(0.1);
  EXPECT_EQ(hudText(), "");
}

// All cases run on one screen and one store, so anything a failed upload left behind would also
// upset the cases after it.
TEST_F(CertifyTest, AFailedUploadShowsItsTextAndChangesNothing) {
  store(1, 0);
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* text;
    double hiddenBy;
  };
  base::Value noAddress = urlsReply(1);
  // A reply that is right in all but its address: code 0 and one entry, whose address is empty.
  noAddress["data"][0]["url"] = "";
  // One picture is sent, so success takes code 0 and exactly one address that is not empty. A
  // missing code counts as a refusal, not as 0. A reply without `data` is treated like a server
  // error or an unreadable body: it gets the network message, which stays up longer.
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json(urlsReply(1, "new", 1)), "上传失败", 0.5},
      {"no code", testing_support::FakeReply::json({{"data", urlsReply(1)["data"]}}), "上传失败", 0.5},
      {"fewer addresses", testing_support::FakeReply::json(urlsReply(0)), "上传失败", 0.5},
      {"more addresses", testing_support::FakeReply::json(urlsReply(2)), "上传失败", 0.5},
      {"an empty address", testing_support::FakeReply::json(noAddress), "上传失败", 0.5},
      {"no data", testing_support::FakeReply::json({{"code", 0}}), "网络原因，上传失败！", 0.8},
      {"server error", testing_support::FakeReply::text("", "text/html", 500), "网络原因，上传失败！", 0.8},
      {"not JSON", testing_support::FakeReply::text("<html>", "text/html"), "网络原因，上传失败！", 0.8},
  };
  open();
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kUploadRoute, c.reply);
    takePicture(addButton(licenceStrip()), picture(30, 30, 3));
    // The server keeps the requests of earlier cases, so the wait is for the running total and not
    // for one.
    ASSERT_TRUE(waitForUploads(++sent));
    // The clock does not move while waiting for the answer, so the message has its whole display
    // time ahead of it when the checks below start.
    ASSERT_TRUE(uploadAnswered());
    EXPECT_EQ(hudText(), c.text);
    EXPECT_EQ(screen->state().licenceUrls, urls("licence", 1));
    EXPECT_EQ(screen->state().licencePictures.size(), 1u);
    EXPECT_EQ(tileTags(licenceStrip()), (std::vector<int>{1000}));
    EXPECT_EQ(stored().arrUrlOne, urls("licence", 1));
    EXPECT_EQ(stored().arrImageOne.size(), 1u);
    // The two checks stand 0.15 seconds before and 0.05 after `hiddenBy`: 0.35 and 0.55 for a
    // limit of 0.5, 0.65 and 0.85 for 0.8.
    harness.advance(c.hiddenBy - 0.15);
    EXPECT_EQ(hudText(), c.text);
    harness.advance(0.2);
    EXPECT_EQ(hudText(), "");
    harness.advance(1);
  }
}

TEST_F(CertifyTest, AFailedAlbumPickNeverLendsItsPicturesToTheNextUpload) {
  server.on(kUploadRoute, testing_support::FakeReply::text("", "text/html", 500));
  open();
  // Two pictures of shades 10 and 11 are picked and their upload fails. Neither may turn up later.
  pickFromAlbum(addButton(licenceStrip()), 2, 5, 10);
  ASSERT_TRUE(waitForUploads(1));
  ASSERT_TRUE(uploadAnswered());
  EXPECT_TRUE(screen->state().licencePictures.empty());
  harness.advance(1);

  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(1)));
  // The maximum is 5 again, so the failed picks do not count towards the limit. The shade of 50
  // cannot be confused with the 10 and 11 of the first try.
  pickFromAlbum(addButton(licenceStrip()), 1, 5, 50);
  ASSERT_TRUE(waitForUploads(2));
  ASSERT_TRUE(uploadAnswered());
  ASSERT_EQ(screen->state().licencePictures.size(), 1u);
  EXPECT_EQ(shadeOf(screen->state().licencePictures[0]), 50)
      << "the picture beside the address is the one uploaded for it";
  EXPECT_EQ(screen->state().licenceUrls, urls("new", 1));
  EXPECT_EQ(tileTags(licenceStrip()), (std::vector<int>{1000}));
  // Pictures and addresses are matched by index, so the two stored lists must have the same
  // length.
  EXPECT_EQ(stored().arrImageOne.size(), stored().arrUrlOne.size());
}

// Two pictures are answered with three addresses. The whole answer is dropped; the two addresses
// that could be paired are not kept either.
TEST_F(CertifyTest, AnAlbumPickAnsweredWithOtherAddressCountsKeepsTheGroupsInPairs) {
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(3)));
  open();
  pickFromAlbum(addButton(cardStrip()), 2, 2);
  ASSERT_TRUE(waitForUploads(1));
  ASSERT_TRUE(uploadAnswered());
  EXPECT_EQ(hudText(), "上传失败");
  EXPECT_TRUE(screen->state().cardUrls.empty()) << "no address without its picture";
  EXPECT_TRUE(screen->state().cardPictures.empty());
  EXPECT_TRUE(stored().arrUrlTwo.empty());
}

TEST_F(CertifyTest, TheStoreIsRestoredOnTheFirstAppearanceOnly) {
  store(2, 1);
  open();
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(screen->state().licenceUrls, urls("licence", 2));
  EXPECT_EQ(screen->state().cardUrls, urls("card", 1));
  ASSERT_EQ(screen->state().licencePictures.size(), 2u);
  EXPECT_EQ(screen->state().licencePictures[0]->size().width, 20);
  EXPECT_EQ(tileTags(licenceStrip()), (std::vector<int>{1000, 2000}));
  EXPECT_EQ(tileTags(cardStrip()), (std::vector<int>{10000}));

  // Another screen over it and back: what changed in the store meanwhile is not read.
  store(0, 0);
  // A plain screen is pushed on top and popped again, so the certificates screen appears a second
  // time while remaining the same object.
  navigation->pushViewController(std::make_shared<BasicViewController>(), false);
  harness.advance(1);
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(screen->state().licenceUrls, urls("licence", 2));
  EXPECT_EQ(tileTags(licenceStrip()), (std::vector<int>{1000, 2000}));

  // Leaving and coming back reads the store anew.
  store(4, 2);
  // The new record was saved while the old screen, holding two licences, was still open. Finding
  // four afterwards also shows that leaving the screen does not write its own pictures over the
  // store.
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  open();
  EXPECT_EQ(screen->state().licenceUrls, urls("licence", 4));
  EXPECT_EQ(tileTags(cardStrip()), (std::vector<int>{10000, 20000}));
  EXPECT_TRUE(addButtons(cardStrip()).empty());
}

// One picture stands against three addresses. The longer list is cut to the shorter, which leaves
// one pair, licence0.
TEST_F(CertifyTest, AStoreWithUnpairedEntriesIsRestoredAsWholePairs) {
  PhotoDoc doc;
  const std::string jpeg = picture(20, 20, 1)->jpegData(0.1);
  doc.arrImageOne = {base::Bytes(jpeg.begin(), jpeg.end())};
  doc.arrUrlOne = urls("licence", 3);
  ASSERT_TRUE(doc.savePhotoDoc(doc));
  open();
  EXPECT_EQ(screen->state().licenceUrls, urls("licence", 1));
  EXPECT_EQ(screen->state().licencePictures.size(), 1u);
}

// The stored pictures are decoded off the main thread for their tiles; one that is no
// picture leaves its tile empty with one log line, and the strips take taps once all are there.
TEST_F(CertifyTest, StoredPicturesArriveInTheirTilesAndABrokenOneStaysEmpty) {
  // A first visit decodes the screen's own small resource pictures, once for all.
  open();
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  store(1, 2);
  PhotoDoc doc = PhotoDoc::photoDoc();
  // The bad bytes get an address of their own, so the lists stay equal in length and the entry is
  // not dropped as unpaired. It becomes the second licence tile.
  doc.arrImageOne.push_back(base::Bytes{'n', 'o', 'n', 'e'});
  doc.arrUrlOne.push_back("http://img/broken.jpg");
  ASSERT_TRUE(doc.savePhotoDoc(doc));
  // The count is taken after the first visit and compared after the second, so it covers only the
  // stored pictures.
  const auto onMainThread = ui::codec::mainThreadDecodes();
  ::testing::internal::CaptureStderr();
  // `open` waits until the pictures have arrived, so whatever their decoding logs falls inside the
  // capture.
  open();
  const std::string log = ::testing::internal::GetCapturedStderr();

  const auto licences = tiles(licenceStrip());
  const auto cards = tiles(cardStrip());
  ASSERT_EQ(licences.size(), 2u);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(licences[0]->image()->size(), (ui::Size{20, 20}));
  // Compares pointers, not pixels: tile and state share one image object.
  EXPECT_EQ(licences[0]->image(), screen->state().licencePictures[0]);
  EXPECT_TRUE(licences[1]->image()->isEmpty()) << "the broken picture leaves its tile empty";
  EXPECT_TRUE(screen->state().licencePictures[1]->isEmpty());
  // `store` gives cards the shades 140 and 150. The margin of 6 allows for JPEG loss but is less
  // than the gap of 10, so swapped pictures would fail.
  EXPECT_NEAR(shadeOf(cards[0]->image()), 140, 6) << "each tile its own picture, stored at a low quality";
  EXPECT_NEAR(shadeOf(cards[1]->image()), 150, 6);
  EXPECT_EQ(screen->state().cardPictures[1], cards[1]->image());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("certificate picture"), std::string::npos) << log;
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
  EXPECT_FALSE(loadingShown());
  EXPECT_TRUE(harness.tap(licences[0])) << harness.lastError();
}

// The store is written back from the pictures the screen holds, so they come back whole:
// a picture larger than its tile must not shrink to it.
TEST_F(CertifyTest, StoredPicturesLargerThanTheirTilesComeBackWhole) {
  PhotoDoc doc;
  const std::string jpeg = picture(600, 400, 90)->jpegData(0.1);
  doc.arrImageOne.emplace_back(jpeg.begin(), jpeg.end());
  doc.arrUrlOne.push_back("http://img/large.jpg");
  ASSERT_TRUE(doc.savePhotoDoc(doc));
  open();
  ASSERT_TRUE(harness.waitForPictures());
  ASSERT_EQ(screen->state().licencePictures.size(), 1u);
  // Counts pixels, not the size in points, since a reduced decode would show in the pixels.
  EXPECT_EQ(screen->state().licencePictures[0]->pixelWidth(), 600);
  EXPECT_EQ(screen->state().licencePictures[0]->pixelHeight(), 400);
}

TEST_F(CertifyTest, AScreenClosedBeforeItsPicturesArriveDropsThem) {
  store(3, 2);
  // The stack is built by hand because the fixture's `open` waits for the pictures, and here the
  // screen has to go while they are still outstanding.
  navigation = ZVNavigationController::create(std::make_shared<BasicViewController>());
  harness.host(navigation);
  screen = AllocDeallocViewController::create<CertifyViewController>();
  navigation->pushViewController(screen, false);
  std::weak_ptr<CertifyViewController> closed = screen;
  navigation->popViewControllerAnimated(false);
  // The fixture's own reference has to be dropped as well, or the weak pointer below could not
  // expire.
  screen.reset();
  harness.advance(1);
  // Expiry shows that the outstanding decodes do not keep the closed screen alive.
  EXPECT_TRUE(closed.expired());
  EXPECT_EQ(ui::ImagePipeline::shared()->decodesInFlight(), 0u) << "nobody waits for them any more";
  EXPECT_TRUE(harness.waitForPictures());
}

// The index is the tag's position less one: 3000 gives 3000 / 1000 - 1 = 2, and 20000 gives 20000
// / 10000 - 1 = 1. The browser receives the whole group of the tapped tile and nothing of the
// other.
TEST_F(CertifyTest, TheBrowserOpensAtTheTappedTile) {
  store(3, 2);
  struct Case {
    int tag;
    const char* type;
    unsigned index;
    std::vector<std::string> urls;
  };
  const Case cases[] = {
      {3000, "pictureTypeLicence", 2, urls("licence", 3)},
      {1000, "pictureTypeLicence", 0, urls("licence", 3)},
      {20000, "pictureTypeIdentityCard", 1, urls("card", 2)},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    auto browser = openBrowser(c.tag);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->pictureType(), c.type);
    EXPECT_EQ(browser->currentPhotoIndex(), c.index);
    EXPECT_EQ(browser->arrUrl(), c.urls);
    EXPECT_EQ(browser->arrPhoto().size(), c.urls.size());
    ASSERT_EQ(browser->photos().size(), c.urls.size());
    auto strip = c.tag >= 10000 ? cardStrip() : licenceStrip();
    for (std::size_t i = 0; i < c.urls.size(); ++i) {
      EXPECT_EQ(browser->photos()[i]->url, c.urls[i]);
      // Each photo refers to the very tile it came from, so their order must match the order of
      // the strip.
      EXPECT_EQ(browser->photos()[i]->srcImageView(), tiles(strip)[i]);
    }
    // Ends the browser before the next round; `openBrowser` returns the first one it finds and
    // would otherwise hand back this one.
    browser->photoViewDidEndZoom(nullptr);
    harness.advance(1);
  }
}

TEST_F(CertifyTest, DeletingTheLastPictureLeavesAnAddButtonAtTheStart) {
  store(1, 1);
  open();
  auto browser = openBrowser(1000);
  ASSERT_TRUE(browser);
  // Takes the index within the group, not the tag: 0 is the tile tagged 1000.
  browser->removeImage(0);
  harness.advance(2);
  EXPECT_TRUE(screen->state().licencePictures.empty());
  EXPECT_TRUE(screen->state().licenceUrls.empty());
  EXPECT_TRUE(tiles(licenceStrip()).empty());
  auto add = addButton(licenceStrip());
  ASSERT_TRUE(add);
  EXPECT_EQ(add->frame().minX(), 0);
  // The deletion reaches the store as well, and only in its own group: the card stays.
  EXPECT_TRUE(stored().arrUrlOne.empty());
  EXPECT_EQ(stored().arrUrlTwo, urls("card", 1));

  // One group is now empty, so the next step is refused and the screen stays on top.
  ASSERT_TRUE(harness.tap("下一步")) << harness.lastError();
  EXPECT_EQ(hudText(), "请上传完整的资料");
  EXPECT_EQ(navigation->topViewController(), screen);

  // The new add button works like the first one: a source sheet, then the licences' picker.
  harness.advance(0.6);
  // With no licence left the maximum is back at 5 - 0 = 5.
  pickFromAlbum(add, 0, 5);
}

TEST_F(CertifyTest, DeletingOneOfTwoCardsRebuildsTheCardStrip) {
  store(0, 2);
  open();
  auto browser = openBrowser(20000);
  ASSERT_TRUE(browser);
  // Index 1 is the card tagged 20000. The remaining card keeps tag 10000, and one free place
  // brings the add button back.
  browser->removeImage(1);
  harness.advance(1);
  EXPECT_EQ(screen->state().cardUrls, (std::vector<std::string>{"http://img/card0.jpg"}));
  EXPECT_EQ(screen->state().cardPictures.size(), 1u);
  EXPECT_EQ(tileTags(cardStrip()), (std::vector<int>{10000}));
  ASSERT_TRUE(addButton(cardStrip()));
  // State and strip were already right with the browser still open. The store is compared after it
  // has closed.
  browser->photoViewDidEndZoom(nullptr);
  harness.advance(2);
  EXPECT_EQ(stored().arrUrlTwo, (std::vector<std::string>{"http://img/card0.jpg"}));
}

TEST_F(CertifyTest, TheExamplesOpenAtTheOneTouched) {
  struct Case {
    bool card;
    const char* pictureType;
  };
  // Both examples open with the same two pictures in the same order; `pictureType` alone tells
  // which was touched.
  const Case cases[] = {{false, ""}, {true, "second"}};
  open();
  EXPECT_TRUE(harness.findTag(200)) << "the certificate's example";
  EXPECT_TRUE(harness.findTag(201)) << "the identity card's example";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pictureType);
    ASSERT_TRUE(harness.tap(harness.findTag(c.card ? 201 : 200))) << harness.lastError();
    harness.advance(1);
    auto examples = std::dynamic_pointer_cast<BrowserPhotoController>(navigation->topViewController());
    ASSERT_TRUE(examples);
    EXPECT_EQ(examples->title(), "示例");
    EXPECT_EQ(examples->pictureType(), c.pictureType);
    ASSERT_EQ(examples->arrPhoto().size(), 2u);
    EXPECT_EQ(examples->arrPhoto()[0]->name(), "id_certify_big");
    EXPECT_EQ(examples->arrPhoto()[1]->name(), "id_card_big");
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
  }
}

// The cases leave out both groups, then only the cards, then only the licences. One picture in
// each group is enough to go on, as the result block test shows with one of each.
TEST_F(CertifyTest, NextStepWantsBothGroups) {
  struct Case {
    int licences, cards;
  };
  const Case cases[] = {{0, 0}, {2, 0}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.licences) + "/" + std::to_string(c.cards));
    store(c.licences, c.cards);
    open();
    ASSERT_TRUE(harness.find("下一步"));
    EXPECT_EQ(harness.find("下一步")->frame().height(), 44);
    ASSERT_TRUE(harness.tap("下一步")) << harness.lastError();
    EXPECT_EQ(hudText(), "请上传完整的资料");
    EXPECT_EQ(navigation->topViewController(), screen);
    harness.advance(0.45);
    EXPECT_EQ(hudText(), "请上传完整的资料");
    harness.advance(0.1);
    EXPECT_EQ(hudText(), "");
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
  }
}

// Notes each call with the screen's address and the result. The address serves for comparison only
// and must not be followed, because the record may outlive the screen.
class RecordingDelegate : public CertifyViewControllerDelegate {
 public:
  void certifyViewController(CertifyViewController& screen, bool success) override {
    calls.emplace_back(&screen, success);
  }
  std::vector<std::pair<CertifyViewController*, bool>> calls;
};

TEST_F(CertifyTest, NextStepHandsCopiesOfBothGroupsToTheDetails) {
  struct Case {
    const char* given;
    const char* handed;
  };
  // A screen that was given no flag hands on `DoctorCer`; a flag that was set is passed through
  // unchanged.
  const Case cases[] = {{"", "DoctorCer"}, {"stuToDoctorCer", "stuToDoctorCer"}};
  // Filled once for both rounds: the second screen finds the same pairs, so handing them over
  // takes nothing out of the store.
  store(2, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handed);
    open(c.given);
    ASSERT_TRUE(harness.tap("下一步")) << harness.lastError();
    harness.advance(1);
    auto details = std::dynamic_pointer_cast<NextCertifyController>(navigation->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->hospitalFlag(), c.handed);
    EXPECT_EQ(details->arrUrlOne(), urls("licence", 2));
    EXPECT_EQ(details->arrUrlTwo(), urls("card", 2));
    // Two steps back are needed, first from the details screen and then from the certificates
    // screen, so the next round starts from the root.
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
  }
}

TEST_F(CertifyTest, TheResultBlockKeepsTheResultAndTellsTheDelegate) {
  store(1, 1);
  auto delegate = std::make_shared<RecordingDelegate>();
  open();
  screen->setDelegate(delegate);
  ASSERT_TRUE(harness.tap("下一步")) << harness.lastError();
  harness.advance(1);
  auto details = std::dynamic_pointer_cast<NextCertifyController>(navigation->topViewController());
  ASSERT_TRUE(details);
  ASSERT_TRUE(details->resumeBlock());
  EXPECT_TRUE(delegate->calls.empty()) << "nothing is told before the details screen answers";

  // Calls the block by hand in place of the details screen finishing. The delegate must be told
  // once, with this screen and the same result.
  details->resumeBlock()(true);
  ASSERT_EQ(delegate->calls.size(), 1u);
  EXPECT_EQ(delegate->calls[0].first, screen.get());
  EXPECT_TRUE(delegate->calls[0].second);

  // A screen already gone is not touched.
  auto block = details->resumeBlock();
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  std::weak_ptr<CertifyViewController> weak = screen;
  // Both local references go before the check. That the screen then expires although `block` still
  // exists shows that the block does not own it.
  details.reset();
  screen.reset();
  EXPECT_TRUE(weak.expired());
  // The delegate is still alive here, so an unchanged count means that the late call stopped at
  // the missing screen.
  block(false);
  EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(CertifyTest, RefusedAlbumOrCameraAreExplained) {
  open();
  // Access is withdrawn with the screen already open. The source sheet still comes up, and the
  // refusal shows only once a source has been chosen.
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  ASSERT_TRUE(harness.tap(addButton(licenceStrip()))) << harness.lastError();
  ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
  harness.advance(1);
  // A refused album brings up an explaining page inside a navigation controller of its own, in
  // place of the picker.
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(presented->topViewController()));
  // The page has to go before the camera is tried, because that part reads
  // `presentedViewController` again.
  screen->dismissViewControllerAnimated(false);
  harness.advance(1);

  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
  ASSERT_TRUE(harness.tap(addButton(cardStrip()))) << harness.lastError();
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  harness.advance(1);
  // The camera behaves differently from the album: its picker is presented even when access is
  // denied, and an alert gives the explanation.
  EXPECT_TRUE(std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController()));
  auto alerts = harness.alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机");
  EXPECT_TRUE(harness.pressAlertButton("好")) << harness.lastError();
}

}  // namespace
}  // namespace certify_test
