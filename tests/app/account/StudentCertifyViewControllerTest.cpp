// The student certification form: what it restores, the row of card thumbnails, the
// uploads of card pictures and avatar, the submission and what it leaves stored.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorIdenTool.h"
#include "StudentCertifyFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/BrowserPhotoController.h"
#include "Tool/Md5.h"
#include "Tool/PhotoBrowser.h"
#include "media/AssetPickerController.h"
#include "media/ImagePickerController.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/ImageCodec.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

namespace student_test {
namespace {

// Drives the form through its own controls: a tap opens the source sheet, the answer presents a
// camera or album picker, and a pick starts an upload whose prepared reply changes the form's
// state, its row and the card store. The picking helpers return right after the pick, so a test
// sets the server's reply beforehand, then waits for the request and for its answer before it
// checks results.
class StudentCertifyTest : public StudentCertifyFixture {
 protected:
  // Opens the source sheet of the add button (or the avatar) and answers it.
  void choose(const std::shared_ptr<ui::Button>& opener, const char* source) {
    // The opener can be null: addButton() returns null when two pictures fill the row, and the
    // cast in pickAvatar() does when no button is found. A failed ASSERT leaves only this helper,
    // and the calling test goes on with its next line.
    ASSERT_TRUE(opener);
    ASSERT_TRUE(harness.tap(opener)) << harness.lastError();
    ASSERT_TRUE(harness.pressAlertButton(source)) << harness.lastError();
    harness.advance(1);
  }
  // Takes the album's first picture with the camera for the card row.
  void takeCardPicture(const std::shared_ptr<const ui::Image>& image) {
    media::PhotoLibrary::shared()->setPictures({image});
    choose(addButton(), "拍照片");
    auto camera = std::dynamic_pointer_cast<media::ImagePickerController>(form->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), media::ImagePickerController::SourceType::Camera);
    // The upload starts at once; the clock stands still until its answer has been seen.
    camera->pick(0);
  }
  // Picks the first `count` of three album pictures for the card row.
  void pickCards(std::size_t count, int expectedMaximum) {
    media::PhotoLibrary::shared()->setPictures({picture(300, 200, 10), picture(300, 200, 20), picture(300, 200, 30)});
    choose(addButton(), "从手机相册选择");
    auto picker = std::dynamic_pointer_cast<media::AssetPickerController>(form->presentedViewController());
    ASSERT_TRUE(picker);
    // The picker may offer only what the row has left of its two places: 2 for an empty row, 1
    // beside one stored picture.
    EXPECT_EQ(picker->maximumNumberOfSelection(), expectedMaximum);
    for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(picker->toggle(i));
    picker->done();
  }
  // Chooses the avatar from the album.
  void pickAvatar(const std::shared_ptr<const ui::Image>& image) {
    media::PhotoLibrary::shared()->setPictures({image});
    choose(std::dynamic_pointer_cast<ui::Button>(harness.find("头像")), "从手机相册选择");
    auto album = std::dynamic_pointer_cast<media::ImagePickerController>(form->presentedViewController());
    ASSERT_TRUE(album);
    EXPECT_EQ(album->sourceType(), media::ImagePickerController::SourceType::SavedPhotosAlbum);
    EXPECT_TRUE(album->allowsEditing());
    album->pick(0);
  }
  bool uploadAnswered() {
    // The end of the overlay on the form's view is taken as the answer. Messages are looked up on
    // the window by hudText() and are not waited for here. Before an upload starts the condition
    // holds as well, so callers first wait for the request to reach the server.
    return settle([&] { return !loadingShown(); });
  }
  // Positions come in the row's subview order, cut to whole numbers, so one comparison checks
  // count, order and place together.
  std::vector<std::string> thumbnailXs() const {
    std::vector<std::string> xs;
    for (const auto& thumbnail : thumbnails()) xs.push_back(std::to_string(int(thumbnail->frame().origin.x)));
    return xs;
  }
  std::vector<int> thumbnailTags() const {
    std::vector<int> tags;
    for (const auto& thumbnail : thumbnails()) tags.push_back(thumbnail->tag());
    return tags;
  }
  // Decodes the bytes the server received, so the size is that of the picture as sent, whatever
  // the form shows in its row.
  static std::size_t pixelsOf(const testing_support::RecordedPart& part, bool wide) {
    auto image = ui::Image::withData(part.bytes);
    return std::size_t(wide ? image->size().width : image->size().height);
  }
  // The browser the form put over the window, if any.
  std::shared_ptr<PhotoBrowser> browser() const {
    // The browser is a child of the window's root controller, so neither top() nor
    // presentedViewController() would find it.
    for (const auto& child : harness.window()->rootViewController()->childViewControllers())
      if (auto found = std::dynamic_pointer_cast<PhotoBrowser>(child)) return found;
    return nullptr;
  }
};

TEST_F(StudentCertifyTest, LoadsTitleBarButtonAndScrollingForm) {
  open();
  EXPECT_EQ(form->title(), "专业认证");
  auto right = form->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(right);
  auto button = std::dynamic_pointer_cast<ui::Button>(right->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->titleForState(ui::Control::Normal).value_or(""), "医生认证");
  EXPECT_FALSE(loadingShown()) << "the first appearance takes the overlay down";
  // The scroll view has to be the first subview of the form's view; another view put in below it
  // would make this cast fail.
  auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(form->view()->subviews().front());
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->contentSize().height, 550);
  auto example = std::dynamic_pointer_cast<ui::ImageView>(harness.findPicture("stu_certify_big.jpg"));
  ASSERT_TRUE(example);
  EXPECT_FALSE(example->image()->isEmpty()) << "the example picture is among the resources";
}

TEST_F(StudentCertifyTest, TheAvatarComesFromTheCacheOrMustBeUploaded) {
  struct Case {
    const char* what;
    bool cached;
    bool openerIcon;
    std::string expectedIconUrl;
    int expectedWidth;  // of the picture shown as avatar
  };
  // Each source has its own width, so the width shown tells where the avatar came from: 33 is the
  // cache, which wins over the opener's 44, and 0 means the default icon, checked by its name.
  // Only the cached avatar brings the profile's address with it; the opener's icon is shown but
  // leaves the address empty.
  const Case cases[] = {
      {"cached avatar", true, true, kProfilePhoto, 33},
      {"no cache, the opener's icon", false, true, "", 44},
      {"no cache, no icon", false, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Saving an empty record clears the cache. The sandbox lasts for the whole test, so without
    // this a case would depend on the one before it.
    PhotoZBar::photoZbar().savePhotoZbar(PhotoZBar{});
    if (c.cached) cacheAvatar(picture(33, 33, 200));
    open(c.openerIcon ? picture(44, 44, 90) : nullptr);
    EXPECT_EQ(form->state().iconUrl, c.expectedIconUrl);
    auto shown = avatar()->image();
    ASSERT_TRUE(shown);
    if (c.expectedWidth)
      EXPECT_EQ(shown->size().width, c.expectedWidth);
    else
      EXPECT_EQ(shown->name(), "icon_default");
  }
}

// The stored card pictures and avatar are decoded off the main thread; broken ones keep
// their placeholders (an empty thumbnail, the opener's avatar) with one log line each.
TEST_F(StudentCertifyTest, StoredPicturesArriveAndBrokenOnesKeepTheirPlaceholders) {
  // A first visit decodes the screen's own small resource pictures, once for all.
  open();
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  storeCards(1);
  PhotoStu stu = PhotoStu::photoStu();
  // These bytes are not empty but are no picture. With an address beside them they form a whole
  // pair, which the form keeps, so the failure comes at decoding and not when the lists are
  // matched.
  stu.arrImageStu.push_back(base::Bytes{'n', 'o', 'n', 'e'});
  stu.arrUrlStu.push_back("http://img/broken.jpg");
  ASSERT_TRUE(stu.savePhotoStu(stu));
  PhotoZBar zbar;
  zbar.iconData = {'n', 'o', 'n', 'e', '!'};
  ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  // The counter is never reset here, so its value is kept and must be the same at the end of the
  // test. The first visit above had to come earlier, or the decoding of the resource pictures
  // would be counted too.
  const auto onMainThread = ui::codec::mainThreadDecodes();
  auto opener = picture(44, 44, 90);
  ::testing::internal::CaptureStderr();
  open(opener);
  const std::string log = ::testing::internal::GetCapturedStderr();

  const auto shown = thumbnails();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->image()->size(), (ui::Size{20, 20}));
  // This compares pointers: the row and the state hold the same image object, so the decoded
  // picture must have replaced the placeholder in both.
  EXPECT_EQ(shown[0]->image(), form->state().cardPictures[0]);
  EXPECT_TRUE(shown[1]->image()->isEmpty());
  EXPECT_EQ(avatar()->image(), opener) << "the opener's avatar stands for the broken one";
  EXPECT_EQ(form->state().iconUrl, kProfilePhoto) << "a stored avatar, broken or not, keeps the profile's address";
  // One line belongs to the broken card picture and one to the broken avatar. The good card logs
  // nothing, and anything else written to stderr while the form opens would raise the count.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_NE(log.find("student card picture"), std::string::npos) << log;
  EXPECT_NE(log.find("stored avatar"), std::string::npos) << log;

  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  cacheAvatar(picture(33, 33, 200));
  open(opener);
  EXPECT_EQ(avatar()->image()->size(), (ui::Size{33, 33}));
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
}

// The profile has a photo address, the opener gives an icon and a card is stored, yet the address
// to submit stays empty without a cached avatar. The submission therefore stops at the avatar
// check, and the later wait gives a delayed request time to show itself.
TEST_F(StudentCertifyTest, WithoutACachedAvatarTheProfilePhotoIsNotEnoughToSubmit) {
  storeCards(1);
  open(picture(44, 44, 90));
  ASSERT_EQ(form->state().cardUrls.size(), 1u);
  ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
  EXPECT_EQ(hudText(), "请上传您的头像！");
  harness.advance(0.6);
  EXPECT_EQ(server.requestsTo(kSubmitRoute).size(), 0u);
}

TEST_F(StudentCertifyTest, TheRowShowsStoredPairsWithTheAddButtonWhereItBelongs) {
  struct Case {
    int pictures;
    int addresses;
    std::vector<std::string> xs;
    std::vector<int> tags;
    std::vector<int> addX;  // the add buttons standing
  };
  // The second place starts at 86, which is 15 plus a thumbnail of 61 and a gap of 10. The add
  // button takes that place beside one picture and is gone beside two; in an empty row it stands
  // at 16, one point to the right of where a first thumbnail would be. Tags go up by 1000 for each
  // picture.
  const Case cases[] = {
      {0, 0, {}, {}, {16}},
      {1, 1, {"15"}, {1000}, {86}},
      {2, 2, {"15", "86"}, {1000, 2000}, {}},
      // A store whose lists differ keeps only its whole pairs.
      {2, 1, {"15"}, {1000}, {86}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictures) + " pictures, " + std::to_string(c.addresses) + " addresses");
    PhotoStu::removePhotoStu();
    if (c.pictures) storeCards(c.pictures, c.addresses);
    open();
    EXPECT_EQ(thumbnailXs(), c.xs);
    EXPECT_EQ(thumbnailTags(), c.tags);
    for (const auto& thumbnail : thumbnails()) {
      EXPECT_EQ(thumbnail->frame().size.width, 61);
      EXPECT_EQ(thumbnail->frame().origin.y, 0);
    }
    std::vector<int> addX;
    for (const auto& add : addButtons()) {
      addX.push_back(int(add->frame().origin.x));
      EXPECT_EQ(add->frame().size.width, 61);
    }
    EXPECT_EQ(addX, c.addX);
    EXPECT_EQ(form->state().cardPictures.size(), form->state().cardUrls.size());
  }
  EXPECT_EQ(StudentCertifyViewController::thumbnailX(0), 15);
  EXPECT_EQ(StudentCertifyViewController::thumbnailX(1), 86);
}

TEST_F(StudentCertifyTest, MoreThanTwoStoredPicturesAreRefused) {
  storeCards(3);
  hostStack();
  form = AllocDeallocViewController::create<StudentCertifyViewController>();
  // Pushed by hand because open() would let a whole second pass and miss the message. The checks
  // fall at 0.05, 0.45 and 0.55 seconds, on both sides of the half second.
  navigation->pushViewController(form, false);
  harness.advance(0.05);
  EXPECT_EQ(hudText(), "最多两张");
  EXPECT_TRUE(thumbnails().empty());
  harness.advance(0.4);
  EXPECT_EQ(hudText(), "最多两张");
  harness.advance(0.1);
  EXPECT_EQ(hudText(), "") << "taken down after half a second";
}

TEST_F(StudentCertifyTest, DeletingBothInTheBrowserLeavesANewAddButtonFirst) {
  storeCards(2);
  open();
  auto layoutAdd = addButton();
  EXPECT_FALSE(layoutAdd) << "no add button beside two pictures";
  ASSERT_TRUE(harness.tap(thumbnails()[1])) << harness.lastError();
  harness.advance(1);
  auto shown = browser();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->pictureType(), "studentCertify");
  EXPECT_EQ(shown->currentPhotoIndex(), 1u);
  ASSERT_EQ(shown->photos().size(), 2u);
  EXPECT_EQ(shown->photos()[0]->url, "http://img/card0.jpg");
  EXPECT_EQ(shown->photos()[1]->srcImageView(), thumbnails()[1]);

  // The pictures are removed from the back, so card0 keeps its place and its tag 1000 while the
  // add button returns at 86. Each removal must reach the form's state and row before the next
  // one; the second moves the button to its place in an empty row.
  shown->removeImage(1);
  harness.advance(1);
  EXPECT_EQ(form->state().cardUrls, urls("card", 1));
  EXPECT_EQ(thumbnailTags(), (std::vector<int>{1000}));
  ASSERT_EQ(addButtons().size(), 1u);
  EXPECT_EQ(addButtons()[0]->frame().origin.x, 86);

  shown->removeImage(0);
  harness.advance(1);
  EXPECT_TRUE(form->state().cardPictures.empty());
  EXPECT_TRUE(thumbnails().empty());
  ASSERT_EQ(addButtons().size(), 1u);
  EXPECT_EQ(addButtons()[0]->frame().origin.x, 16);
  EXPECT_FALSE(browser()) << "the browser closes with its last picture";
  EXPECT_TRUE(PhotoStu::photoStu().arrUrlStu.empty()) << "the browser wrote the emptied store";
}

TEST_F(StudentCertifyTest, AlbumPicksAreUploadedAndStoredAsPairs) {
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(2)));
  open();
  pickCards(2, 2);
  ASSERT_TRUE(waitFor(kUploadRoute, 1));
  ASSERT_TRUE(uploadAnswered());
  // Both picks travel as two parts of one request, and the reply gives one address for each part.
  // Picture and address lists must come out equally long, since the form drops what has no partner
  // when it next reads the store.
  const auto sent = server.requestsTo(kUploadRoute)[0];
  ASSERT_EQ(sent.parts.size(), 2u);
  EXPECT_EQ(pixelsOf(sent.parts[0], true), 300u) << "the full pictures are uploaded";

  EXPECT_EQ(form->state().cardUrls, urls("new", 2));
  ASSERT_EQ(form->state().cardPictures.size(), 2u);
  EXPECT_EQ(form->state().cardPictures[0]->size().width, media::AssetPickerController::kThumbnailSide)
      << "the row shows the thumbnails of the pick";
  EXPECT_EQ(thumbnailTags(), (std::vector<int>{1000, 2000}));
  EXPECT_TRUE(addButtons().empty());
  const PhotoStu stored = PhotoStu::photoStu();
  EXPECT_EQ(stored.arrUrlStu, urls("new", 2));
  ASSERT_EQ(stored.arrImageStu.size(), 2u);
  // Decoding the second entry shows that real picture bytes were stored beside its address, which
  // the length of the list alone would not tell.
  EXPECT_FALSE(ui::Image::withData(std::string(stored.arrImageStu[1].begin(), stored.arrImageStu[1].end()))->isEmpty());
}

TEST_F(StudentCertifyTest, WithOnePictureTheAlbumOffersOneMore) {
  storeCards(1);
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(1)));
  open();
  pickCards(1, 1);
  ASSERT_TRUE(waitFor(kUploadRoute, 1));
  ASSERT_TRUE(uploadAnswered());
  // The new address goes behind the stored one, and the store is rewritten with the whole list, so
  // state and store agree in content and order.
  EXPECT_EQ(form->state().cardUrls, (std::vector<std::string>{"http://img/card0.jpg", "http://img/new0.jpg"}));
  EXPECT_EQ(PhotoStu::photoStu().arrUrlStu, form->state().cardUrls);
}

TEST_F(StudentCertifyTest, ALargeCameraPictureIsUploadedReduced) {
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(1)));
  open();
  takeCardPicture(picture(800, 1600, 70));
  ASSERT_TRUE(waitFor(kUploadRoute, 1));
  ASSERT_TRUE(uploadAnswered());
  const auto part = server.requestsTo(kUploadRoute)[0].parts.at(0);
  // Measured on the bytes received: 800 by 1600 was cut to a fifth on each side before the upload.
  // Album picks, in contrast, are sent at full size.
  EXPECT_EQ(pixelsOf(part, true), 160u);
  EXPECT_EQ(pixelsOf(part, false), 320u);
  ASSERT_EQ(form->state().cardPictures.size(), 1u);
  EXPECT_EQ(form->state().cardPictures[0]->size().width, 160) << "the row shows the picture uploaded";
  ASSERT_EQ(addButtons().size(), 1u);
  EXPECT_EQ(addButtons()[0]->frame().origin.x, 86);
}

TEST_F(StudentCertifyTest, CameraPicturesAreReducedOnlyWhenLargeOnBothSides) {
  struct Case {
    int width, height;
    double expectedWidth, expectedHeight;
  };
  // A picture shrinks when it is at least 700 wide and at least 1500 high. Exactly 700 by 1500
  // becomes 140 by 300, while 699 by 2000 and 1000 by 1499 each miss one limit by a single pixel
  // and keep their size.
  const Case cases[] = {{800, 1600, 160, 320}, {700, 1500, 140, 300}, {699, 2000, 699, 2000}, {1000, 1499, 1000, 1499}};
  for (const auto& c : cases) {
    auto reduced = StudentCertifyViewController::reducedCameraImage(picture(c.width, c.height, 9));
    EXPECT_EQ(reduced->size().width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(reduced->size().height, c.expectedHeight) << c.width << "x" << c.height;
  }
  // As avatar a picture is reduced once more only when the result still meets both limits.
  auto once = StudentCertifyViewController::reducedCameraImage(picture(800, 1600, 9));
  // After the first pass the picture is 160 by 320 and below both limits, so the second pass
  // leaves it alone. A picture of 3500 by 7500 would come out at 700 by 1500 and be reduced again.
  EXPECT_EQ(StudentCertifyViewController::reducedCameraImage(once)->size().width, 160);
}

TEST_F(StudentCertifyTest, AFailedCardUploadKeepsTheRowAndTheStore) {
  storeCards(1);
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* message;
    double shownFor;
  };
  base::Value blank = urlsReply(1);
  blank["data"][0]["url"] = "";
  // A code other than 0 is a refusal with its own message for half a second, even when an address
  // comes along. The other replies yield no usable result and count as a network failure, shown
  // for 0.8 seconds. A missing code must not pass for 0, nor may a blank address be stored.
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json(urlsReply(1, "new", 1)), "上传失败", 0.5},
      {"no data", testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}), "网络原因，上传失败！", 0.8},
      {"no code", testing_support::FakeReply::json({{"data", urlsReply(1)["data"]}}), "网络原因，上传失败！", 0.8},
      {"no address", testing_support::FakeReply::json(urlsReply(0)), "网络原因，上传失败！", 0.8},
      {"blank address", testing_support::FakeReply::json(blank), "网络原因，上传失败！", 0.8},
      {"server error", testing_support::FakeReply::text("", "text/html", 500), "网络原因，上传失败！", 0.8},
  };
  open();
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kUploadRoute, c.reply);
    takeCardPicture(picture(40, 40, 5));
    // The server keeps the requests of all cases, so the expected number grows by one with each.
    ASSERT_TRUE(waitFor(kUploadRoute, ++sent));
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(form->state().cardUrls, urls("card", 1));
    EXPECT_EQ(form->state().cardPictures.size(), 1u);
    EXPECT_EQ(thumbnails().size(), 1u);
    EXPECT_EQ(PhotoStu::photoStu().arrUrlStu, urls("card", 1));
    harness.advance(0.45);
    EXPECT_EQ(hudText(), c.message);
    // The second step is 0.35 seconds for the short message and 0.65 for the long one. Each is
    // thus checked 0.3 seconds after its end, having still stood at 0.45.
    harness.advance(c.shownFor - 0.45 + 0.3);
    EXPECT_EQ(hudText(), "");
  }
}

TEST_F(StudentCertifyTest, AFailedAlbumPickLeavesNothingForTheNextUpload) {
  server.on(kUploadRoute, testing_support::FakeReply::json({{"code", 0}}));
  open();
  pickCards(2, 2);
  ASSERT_TRUE(waitFor(kUploadRoute, 1));
  ASSERT_TRUE(settle([&] { return hudText() == "网络原因，上传失败！"; }));
  harness.advance(1);

  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(1, "cam")));
  takeCardPicture(picture(50, 60, 5));
  ASSERT_TRUE(waitFor(kUploadRoute, 2));
  ASSERT_TRUE(settle([&] { return form->state().cardUrls.size() == 1; }));
  ASSERT_EQ(form->state().cardPictures.size(), 1u);
  EXPECT_EQ(form->state().cardPictures[0]->size().width, 50)
      << "the camera picture, not a thumbnail of the failed pick";
  // One address with one picture: anything left over from the two failed picks would show as extra
  // entries or as a wrong pair in the store.
  EXPECT_EQ(PhotoStu::photoStu().arrUrlStu, urls("cam", 1));
  EXPECT_EQ(PhotoStu::photoStu().arrImageStu.size(), 1u);
}

TEST_F(StudentCertifyTest, AnUploadedAvatarBecomesTheAddressSubmitted) {
  // Avatar and card pictures go to the same route and get the same kind of reply, so the form
  // itself must know which upload an answer belongs to. That is why the test also checks that the
  // card addresses and the card store stay empty.
  server.on(kUploadRoute, testing_support::FakeReply::json(urlsReply(1, "avatar")));
  open();
  ASSERT_EQ(form->state().iconUrl, "");
  pickAvatar(picture(120, 90, 60));
  ASSERT_TRUE(waitFor(kUploadRoute, 1));
  ASSERT_TRUE(settle([&] { return !form->state().iconUrl.empty(); }));
  EXPECT_EQ(form->state().iconUrl, "http://img/avatar0.jpg");
  EXPECT_EQ(avatar()->image()->size().width, 120);
  EXPECT_TRUE(form->state().cardUrls.empty()) << "the avatar is no card picture";
  EXPECT_TRUE(PhotoStu::photoStu().arrUrlStu.empty());
}

TEST_F(StudentCertifyTest, AFailedAvatarUploadKeepsTheAddress) {
  cacheAvatar(picture(33, 33, 200));
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* message;
  };
  // A refused avatar shows no message at all, unlike a refused card picture; only replies without
  // a usable result are reported.
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json(urlsReply(1, "avatar", 3)), ""},
      {"no data", testing_support::FakeReply::json({{"code", 0}}), "网络原因，上传失败！"},
      {"server error", testing_support::FakeReply::text("", "text/html", 500), "网络原因，上传失败！"},
  };
  open();
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kUploadRoute, c.reply);
    pickAvatar(picture(120, 90, 60));
    ASSERT_TRUE(waitFor(kUploadRoute, ++sent));
    // The refused case has no message to wait for, so the test waits until no request is running
    // or being encoded and then runs what is pending. Checking earlier could pass before the
    // answer had been handled.
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(hudText(), c.message);
    EXPECT_EQ(form->state().iconUrl, kProfilePhoto);
    // Width 33 is the cached avatar, so the 120 wide pick is not left standing beside an address
    // that belongs to another picture.
    EXPECT_EQ(avatar()->image()->size().width, 33);
    harness.advance(1.5);
  }
}

TEST_F(StudentCertifyTest, SubmitChecksAvatarThenCards) {
  struct Case {
    bool cached;
    int cards;
    const char* message;
  };
  // The first case lacks both avatar and cards and gets the avatar's message, which fixes the
  // order of the two checks. The second shows that cards do not make up for a missing avatar.
  const Case cases[] = {{false, 0, "请上传您的头像！"}, {false, 2, "请上传您的头像！"}, {true, 0, "请上传您的证件！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + std::to_string(c.cards));
    PhotoStu::removePhotoStu();
    PhotoZBar::photoZbar().savePhotoZbar(PhotoZBar{});
    if (c.cached) cacheAvatar(picture(33, 33, 200));
    if (c.cards) storeCards(c.cards);
    open();
    const auto events = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
    // The event is recorded once for each tap, even when the form then refuses to send anything.
    EXPECT_EQ(services::Analytics::shared()->events().size(), events + 1);
    EXPECT_EQ(services::Analytics::shared()->events().back(), "stuCertify");
    EXPECT_EQ(hudText(), c.message);
    harness.advance(0.45);
    EXPECT_EQ(hudText(), c.message);
    harness.advance(0.1);
    EXPECT_EQ(hudText(), "");
    EXPECT_EQ(top(), form);
  }
  EXPECT_EQ(server.requestsTo(kSubmitRoute).size(), 0u);
}

TEST_F(StudentCertifyTest, TheSubmissionSendsTheAvatarAndTheCardsSigned) {
  for (int cards : {1, 2}) {
    SCOPED_TRACE(cards);
    // A refusing reply leaves the student's record as it was and the form open, so the second
    // round starts from the same standing as the first.
    server.on(kSubmitRoute, testing_support::FakeReply::json({{"code", 1}, {"msg", "失败"}}));
    cacheAvatar(picture(33, 33, 200));
    storeCards(cards);
    open();
    ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
    // The number of cards doubles as the running number of requests: one after the first round,
    // two after the second.
    ASSERT_TRUE(waitFor(kSubmitRoute, std::size_t(cards)));
    const auto request = server.requestsTo(kSubmitRoute).back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/app/1.1/club/doctorApp.interface.php");
    // The whole form is compared, so an additional field fails the test as well. The signature is
    // the digest of the user id directly followed by the API key, and two card addresses are
    // joined with a bar, in row order.
    const net::form::Pairs expected = {
        {"command", "yixue_rz"},
        {"photo", kProfilePhoto},
        {"sign", Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey())},
        {"userid", kPid},
        {"school_card", cards == 1 ? "http://img/card0.jpg" : "http://img/card0.jpg|http://img/card1.jpg"}};
    EXPECT_EQ(request.form, expected);
    ASSERT_TRUE(settle([&] { return hudText() == "提交失败"; }));
    harness.advance(1);
  }
}

TEST_F(StudentCertifyTest, ASuccessfulSubmissionMarksTheStudentUnderReviewAndLeaves) {
  server.on(kSubmitRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  const std::string avatarBytes = picture(16, 16, 99)->jpegData(0.8);
  server.on("avatar.jpg", testing_support::FakeReply::text(avatarBytes, "image/jpeg"));
  // The address handed out points back to the fake server, so the download after the submission
  // meets a route set above and its bytes can be compared.
  base::Value uploaded = {{"code", 0}, {"data", base::Value::array()}};
  uploaded["data"].push_back({{"url", server.url("avatar.jpg")}});
  server.on(kUploadRoute, testing_support::FakeReply::json(uploaded));
  storeCards(2);
  open();
  pickAvatar(picture(120, 90, 60));
  ASSERT_TRUE(settle([&] { return !form->state().iconUrl.empty(); }));
  harness.advance(1);

  ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
  EXPECT_FALSE(harness.tap("提交")) << "a submission under way cannot be sent again";
  ASSERT_TRUE(waitFor(kSubmitRoute, 1));
  ASSERT_TRUE(settle([&] { return hudText() == "提交成功"; }));
  EXPECT_TRUE(resumed.empty()) << "the form waits half a second before it tells its opener";
  // This number is not the isdoctor field: it reads 13 while the message stands and 11 after the
  // wait, when the stored isdoctor is 13. The two checks together place the change of the record
  // after the half second.
  EXPECT_EQ(DoctorIdenTool::backIden(), 13);

  harness.advance(0.5);
  EXPECT_EQ(resumed, (std::vector<bool>{true}));
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  EXPECT_EQ(doctor.approveid, "0");
  EXPECT_EQ(doctor.isdoctor, 13);
  EXPECT_EQ(doctor.realname, "赵同学") << "the rest of the record stays";
  EXPECT_EQ(DoctorIdenTool::backIden(), 11);
  EXPECT_EQ(PersonalInfo::personalInfo().photo, server.url("avatar.jpg"));
  harness.advance(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u) << "back at the root";

  ASSERT_TRUE(settle([&] { return !PhotoZBar::photoZbar().iconData.empty(); })) << "the avatar is fetched meanwhile";
  const auto stored = PhotoZBar::photoZbar().iconData;
  // The avatar is stored byte for byte as downloaded, without being encoded again, and the
  // download finishes although the form has already left the stack.
  EXPECT_EQ(std::string(stored.begin(), stored.end()), avatarBytes);
  // Two more seconds give a second call of the resume block or a repeated request time to appear
  // before both are counted.
  harness.advance(2);
  EXPECT_EQ(resumed.size(), 1u);
  EXPECT_EQ(server.requestsTo(kSubmitRoute).size(), 1u) << "a second touch sends nothing while one is under way";
}

TEST_F(StudentCertifyTest, ARefusedOrFailedSubmissionKeepsTheForm) {
  cacheAvatar(picture(33, 33, 200));
  storeCards(1);
  // A refusal, a reply without a code and a server error all end in the same message. The missing
  // code matters most: read as 0 it would mark the student as under review.
  const testing_support::FakeReply replies[] = {
      testing_support::FakeReply::json({{"code", 2}, {"msg", "资料不全"}}),
      testing_support::FakeReply::json({{"msg", "ok"}}),
      testing_support::FakeReply::text("", "text/html", 500),
  };
  open();
  std::size_t sent = 0;
  for (const auto& reply : replies) {
    SCOPED_TRACE(sent);
    server.on(kSubmitRoute, reply);
    ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
    ASSERT_TRUE(waitFor(kSubmitRoute, ++sent));
    ASSERT_TRUE(settle([&] { return hudText() == "提交失败"; }));
    EXPECT_TRUE(harness.find("提交")) << "the button takes the next try";
    harness.advance(0.45);
    EXPECT_EQ(hudText(), "提交失败");
    harness.advance(0.1);
    EXPECT_EQ(hudText(), "");
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(resumed.empty());
    // The fixture's starting value still stands; a successful submission would have stored 13.
    EXPECT_EQ(DoctorInfo::doctorInfo().isdoctor, 12);
    EXPECT_EQ(form->state().cardUrls, urls("card", 1));
    EXPECT_EQ(form->state().iconUrl, kProfilePhoto);
  }
}

TEST_F(StudentCertifyTest, DoctorCertificationGetsTheFormsFlag) {
  struct Case {
    const char* given;
    const char* expected;
  };
  // open() does not set an empty flag, so the first case tests the form's own default. A flag
  // given by the opener is handed on unchanged.
  const Case cases[] = {{"", "stuToDoctorCer"}, {"failStuToDoctorCer", "failStuToDoctorCer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    open(nullptr, c.given);
    auto right = std::dynamic_pointer_cast<ui::Button>(form->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(harness.tap(right)) << harness.lastError();
    harness.advance(1);
    auto certify = std::dynamic_pointer_cast<CertifyViewController>(top());
    ASSERT_TRUE(certify);
    EXPECT_EQ(certify->hospitalFlag(), c.expected);
  }
}

TEST_F(StudentCertifyTest, TheExamplePictureOpensTheViewer) {
  open();
  ASSERT_TRUE(harness.tap(harness.findPicture("stu_certify_big.jpg"))) << harness.lastError();
  harness.advance(1);
  auto viewer = std::dynamic_pointer_cast<BrowserPhotoController>(top());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->title(), "示例");
  ASSERT_EQ(viewer->arrPhoto().size(), 1u);
  EXPECT_EQ(viewer->arrPhoto()[0]->name(), "stu_certify_big.jpg");
}

TEST_F(StudentCertifyTest, CameraRefusalAndMissingCamera) {
  open();
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
  choose(addButton(), "拍照片");
  // The picker is presented even though access is denied, and the alert comes in addition. The
  // test answers the alert first and then dismisses the picker, so that the next choice starts
  // from the bare form.
  EXPECT_TRUE(std::dynamic_pointer_cast<media::ImagePickerController>(form->presentedViewController()));
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->title(), "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机");
  ASSERT_TRUE(harness.pressAlertButton("好")) << harness.lastError();
  form->dismissViewControllerAnimated(false);
  harness.advance(1);

  // Access is still denied at this point, but a missing camera opens no picker. Both settings are
  // static and outlive the test; the fixture's constructor sets them again for the next one.
  media::Camera::setAvailable(false);
  choose(addButton(), "拍照片");
  EXPECT_FALSE(form->presentedViewController()) << "without a camera nothing opens";
}

}  // namespace
}  // namespace student_test
