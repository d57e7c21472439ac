// The profile editor's avatar change and QR name card: the source sheet and its refusals,
// the picture uploaded and saved into the profile, what a saved or failed change leaves on
// the device and in the "我的" tab, and the card with its QR picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Account/PhotoZBar.h"
#include "Circle/BoolEstance.h"
#include "Mine/ProfileViewController.h"
#include "ProfileFixture.h"
#include "Tool/InfoCell.h"
#include "Tool/NoPictureViewController.h"
#include "media/Camera.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "support/FakeApiServer.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Touch.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kQrRoute = "index.interface.php?a=chat&m=getQrcode";

// Copies by the string's length, so zero bytes inside PNG data are kept.
base::Bytes bytesOf(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

// Holds an open editor whose old avatar is known in three places: the icon it was given, the bytes
// cached in PhotoZBar and the photo address in PersonalInfo. A successful change is expected to
// reach the icon and the cache, and the address when it names the temporary folder; a failed one
// must leave all three alone.
class ProfileAvatarTest : public ProfileFixture {
 protected:
  std::shared_ptr<ProfileViewController> profile;
  // Compared by pointer, so a test can tell that the very same image object is still shown.
  std::shared_ptr<const ui::Image> oldIcon = picture(8, 8, 1);
  // Set by the editor's resume block; null means that no new avatar has been handed back.
  std::shared_ptr<const ui::Image> handedIcon;
  // The served picture is 20 wide, while the uploads are 30 or 40 and the cached QR picture is 12.
  // The width alone therefore tells which picture ended up on screen or in the cache.
  const std::string servedBytes = picture(20, 20, 200)->pngData();

  // Signing in comes before open(), so the editor is built for this user. With isjob "0" the
  // avatar can be changed; the last test uses "1" to block it.
  void SetUp() override {
    signIn({{"isdoctor", 1}, {"isjob", "0"}, {"approveid", ""}});
    PhotoZBar zbar;
    zbar.iconData = bytesOf("old avatar");
    ASSERT_TRUE(zbar.savePhotoZbar(zbar));
    open();
  }

  // Stores the record and hands the same values to a fresh editor. Tests that sign in as another
  // user call it again, which replaces profile with an editor for that user.
  void open() {
    PersonalInfo info;
    info.realname = "李医生";
    info.hospital = "北京协和医院";
    info.training_hospital = "北京大学第一医院";
    info.photo = "http://old/photo.jpg";
    ASSERT_TRUE(info.savePersonalInfo(info));
    profile = AllocDeallocViewController::create<ProfileViewController>();
    profile->setPersonalInfo(info);
    profile->setIcon(oldIcon);
    profile->setResumeBlock([this](std::shared_ptr<const ui::Image> icon) { handedIcon = std::move(icon); });
    push(profile);
  }

  // Takes the row before the section: (0, 0) is the avatar, (1, 1) the QR card. It returns false
  // when the table has no such cell or the tap does not land.
  bool tapRow(int row, int section) {
    auto table = tableOf(profile);
    auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
    return cell && harness.tap(cell);
  }
  // Reads the picture from the cell itself, so it shows what the user sees and not just what the
  // controller holds. Gives null if the row is not an InfoCell.
  std::shared_ptr<const ui::Image> rowIcon() {
    auto cell = std::dynamic_pointer_cast<InfoCell>(tableOf(profile)->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    return cell ? cell->icon()->image() : nullptr;
  }

  // Hands the picker's answer to the editor as the picker would.
  void pickMedia(const media::PickedMedia& media) {
    // This picker is never presented; it only fills the callback's argument. Tests that use this
    // path skip the sheet, the permissions and the cropping.
    auto picker = media::ImagePickerController::create();
    profile->imagePickerControllerDidFinishPickingMedia(*picker, media);
  }
  // The size of the picture the upload carried.
  ui::Size uploadedSize(std::size_t index = 0) {
    // Decodes the first part of the chosen upload, counting from the start of the test. A missing
    // or undecodable upload gives a default size, so the caller's size check fails without an
    // out-of-range read.
    const auto requests = server.requestsTo(kUploadRoute);
    if (index >= requests.size() || requests[index].parts.empty()) return {};
    auto image = ui::Image::withData(requests[index].parts[0].bytes);
    return image ? image->size() : ui::Size{};
  }
  void uploadAnswers(const std::string& url) {
    // The address sits in the first item of an array under data, the shape that the failure cases
    // further down break one piece at a time.
    server.on(kUploadRoute, FakeReply::json({{"code", 0}, {"data", {{{"url", url}}}}}));
  }
};

TEST_F(ProfileAvatarTest, TheAvatarRowOffersTheTwoSources) {
  // Read before any tap, so opening the editor is enough to set it.
  EXPECT_TRUE(BoolEstance::sharedInstance()->EidetUser_information()) << "the circle reloads after the editor";
  ASSERT_TRUE(tapRow(0, 0)) << harness.lastError();
  ASSERT_EQ(harness.sheets().size(), 1u);
  const auto sheet = harness.sheets().back();
  std::vector<std::string> titles;
  for (int i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
  EXPECT_EQ(titles, (std::vector<std::string>{"拍照", "相册", "取消"}));
}

TEST_F(ProfileAvatarTest, CameraAndAlbumRefusals) {
  media::Camera::setAvailable(false);
  ASSERT_TRUE(tapRow(0, 0));
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  harness.advance(1);
  EXPECT_FALSE(profile->presentedViewController()) << "without a camera nothing opens";

  media::Camera::setAvailable(true);
  // With access denied the picker still opens, and the alert comes on top of it. Both have to be
  // dismissed before the album part can tap the row again.
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
  ASSERT_TRUE(tapRow(0, 0));
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  EXPECT_TRUE(std::dynamic_pointer_cast<media::ImagePickerController>(profile->presentedViewController()));
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->title(), "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机");
  ASSERT_TRUE(harness.pressAlertButton("好"));
  profile->dismissViewControllerAnimated(false);
  harness.advance(1);

  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  ASSERT_TRUE(tapRow(0, 0));
  ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
  harness.advance(1);
  // The refusal page is presented inside a navigation controller, so it is looked up as that
  // controller's first page.
  auto page = std::dynamic_pointer_cast<ui::NavigationController>(profile->presentedViewController());
  ASSERT_TRUE(page);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(page->viewControllers().front()));
}

TEST_F(ProfileAvatarTest, TheKeptSquareIsUploadedAndSavedWithoutItsTemporaryFolder) {
  // The picture is served only under the tmp address. The editor has to fetch from there even
  // though the address it stores has no tmp folder.
  server.on("pics/tmp/new.png", FakeReply::text(servedBytes, "image/png"));
  const std::string url = server.url("pics/tmp/new.png");
  uploadAnswers(url);
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  auto library = media::PhotoLibrary::shared();
  library->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  // The source is 30 by 50, so an upload of 30 by 30 shows that the cropped square was sent and
  // not the original.
  library->setPictures({picture(30, 50, 7)});
  ASSERT_TRUE(tapRow(0, 0));
  ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
  harness.advance(1);
  auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(profile->presentedViewController());
  ASSERT_TRUE(picker);
  picker->pick(0);
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  EXPECT_EQ(uploadedSize().width, 30);
  EXPECT_EQ(uploadedSize().height, 30) << "the square the doctor kept";
  EXPECT_EQ(server.requestsTo(kEditRoute)[0].form,
            (net::form::Pairs{{"command", "info"}, {"status", "edit"}, {"userid", kPid}, {"photo", url},
                              {"sign", editSign()}}));
  // The edit request alone is not the end: the new icon is handed back only after the server's
  // picture has been fetched, so the checks below wait for it.
  ASSERT_TRUE(settle([&] { return handedIcon != nullptr; }));
  EXPECT_EQ(handedIcon->size().width, 20) << "the server's picture";
  EXPECT_EQ(rowIcon(), handedIcon);
  EXPECT_EQ(profile->icon(), handedIcon);
  EXPECT_EQ(PhotoZBar::photoZbar().iconData, bytesOf(servedBytes));
  // The edit sends pics/tmp/new.png, while the local record keeps pics/new.png.
  EXPECT_EQ(PersonalInfo::personalInfo().photo, server.url("pics/new.png"));
}

TEST_F(ProfileAvatarTest, AnAddressWithoutTheTemporaryFolderLeavesTheRecordAndAFailedFetchKeepsTheUpload) {
  // Nothing is registered at this address, so the fetch after the save fails. It also has no tmp
  // folder, which is why the stored photo address stays the old one although the edit succeeded.
  const std::string url = server.url("pics/missing.png");
  uploadAnswers(url);
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  pickMedia({picture(40, 40, 9), nullptr});
  ASSERT_TRUE(settle([&] { return handedIcon != nullptr; }));
  EXPECT_EQ(handedIcon->size().width, 40) << "the uploaded picture";
  EXPECT_EQ(PersonalInfo::personalInfo().photo, "http://old/photo.jpg");
  const auto stored = PhotoZBar::photoZbar().iconData;
  ASSERT_FALSE(stored.empty());
  // The cached bytes are an encoding made on the device that the test does not hold, so they are
  // decoded and compared by width: 40 is the uploaded picture, 20 would be the served one.
  auto image = ui::Image::withData(std::string(stored.begin(), stored.end()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 40);
}

TEST_F(ProfileAvatarTest, LargePicturesAreReducedToAFifth) {
  // Refusing the upload ends each change there, so no edit follows and only the uploaded sizes
  // matter.
  server.on(kUploadRoute, FakeReply::json({{"code", 1}}));
  pickMedia({picture(699, 3000, 3), nullptr});
  // Waiting for the first upload before the second pick keeps index 0 and 1 tied to the right
  // picture.
  ASSERT_TRUE(waitForRequests(kUploadRoute, 1));
  pickMedia({picture(700, 1500, 3), nullptr});
  ASSERT_TRUE(waitForRequests(kUploadRoute, 2));
  // The width decides: 699 by 3000 goes up untouched despite its height, while 700 by 1500 is
  // divided by 5 to 140 by 300.
  EXPECT_EQ(uploadedSize(0).width, 699);
  EXPECT_EQ(uploadedSize(0).height, 3000);
  EXPECT_EQ(uploadedSize(1).width, 140);
  EXPECT_EQ(uploadedSize(1).height, 300);
}

TEST_F(ProfileAvatarTest, FailuresKeepTheOldAvatarEverywhere) {
  struct Case {
    const char* what;
    FakeReply upload;
    FakeReply save;
    const char* message;
  };
  const FakeReply accepted = FakeReply::json({{"code", 0}, {"data", {{{"url", "http://img/tmp/a.jpg"}}}}});
  const FakeReply saved = FakeReply::json({{"code", 0}});
  // The first five cases fail at the upload, so their save reply must never matter; the last two
  // pass the upload and fail at the edit, which has its own messages. The refused upload still
  // carries a usable address, so the code has to be checked before the data.
  const Case cases[] = {
      {"upload refused", FakeReply::json({{"code", 1}, {"data", {{{"url", "http://img/a.jpg"}}}}}), saved,
       "网络原因，上传失败！"},
      {"data no array", FakeReply::json({{"code", 0}, {"data", "http://img/a.jpg"}}), saved, "网络原因，上传失败！"},
      {"data empty", FakeReply::json({{"code", 0}, {"data", base::Value::array()}}), saved, "网络原因，上传失败！"},
      {"item without a text url", FakeReply::json({{"code", 0}, {"data", {{{"url", 5}}}}}), saved,
       "网络原因，上传失败！"},
      {"upload network", FakeReply::text("", "text/html", 502), saved, "网络原因，上传失败！"},
      {"save refused", accepted, FakeReply::json({{"code", 2}}), "对不起，上传失败！"},
      {"save network", accepted, FakeReply::text("", "text/html", 502), "对不起，网络原因，上传失败！"},
  };
  // One editor serves all the cases and handedIcon is never reset, so a change that slipped
  // through in one case would also show in the later ones.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kUploadRoute, c.upload);
    server.on(kEditRoute, c.save);
    pickMedia({picture(40, 40, 9), nullptr});
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_EQ(rowIcon(), oldIcon);
    EXPECT_EQ(profile->icon(), oldIcon);
    EXPECT_FALSE(handedIcon);
    EXPECT_EQ(PhotoZBar::photoZbar().iconData, bytesOf("old avatar"));
    EXPECT_EQ(PersonalInfo::personalInfo().photo, "http://old/photo.jpg");
    // The first five cases expect the same text. Without an empty HUD between them, settle() would
    // pass at once on the message of the case before.
    harness.advance(1);
    EXPECT_EQ(hudText(), "") << "hidden after 0.8 s";
  }
  // A picture that did not decode uploads nothing.
  pickMedia({nullptr, nullptr});
  // The message is there without waiting, since no request has to come back first.
  EXPECT_EQ(hudText(), "网络原因，上传失败！");
}

TEST_F(ProfileAvatarTest, TheCardShowsTheCachedQrFirstAndThenTheFetchedOne) {
  // Starts from the stored object, so saving the QR bytes does not wipe the cached avatar.
  PhotoZBar zbar = PhotoZBar::photoZbar();
  zbar.zbarData = bytesOf(picture(12, 12, 5)->pngData());
  ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  FakeReply slow = FakeReply::json({{"code", 0}, {"data", server.url("pics/qr.png")}});
  // The delay leaves time to see the cached picture before the fetched one replaces it.
  slow.delay = 0.3;
  server.on(kQrRoute, slow);
  server.on("pics/qr.png", FakeReply::text(servedBytes, "image/png"));
  // Two quick taps on the row, the second before the card is drawn over it.
  auto table = tableOf(profile);
  // Calls the delegate method directly, because a real second tap could land on the card instead
  // of the row.
  profile->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(1, 1));
  profile->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(1, 1));
  ASSERT_TRUE(profile->zBarView());
  EXPECT_EQ(profile->zbarImage()->image()->size().width, 12) << "the cached picture first";
  EXPECT_TRUE(labelOf(profile, "李医生"));
  EXPECT_TRUE(labelOf(profile, "北京协和医院")) << "a doctor's card names the hospital";
  EXPECT_TRUE(labelOf(profile, "扫一扫上面的二维图案，关注我"));
  ASSERT_TRUE(settle([&] { return profile->zbarImage()->image()->size().width == 20; }));
  EXPECT_EQ(PhotoZBar::photoZbar().zbarData, bytesOf(servedBytes));
  const auto requests = server.requestsTo(kQrRoute);
  ASSERT_EQ(requests.size(), 1u) << "one card, one request";
  // The timestamp is made when the request is sent, so it is read back from the request to
  // recompute the signature over timestamp, user id and key.
  const std::string timestamp = requests[0].param("timestamp");
  EXPECT_EQ(requests[0].param("sign"), Md5::getMd5_32Bit_String(timestamp + kPid + ApiSign::apiKey()));
  for (const char* key : {"bind", "id", "did"}) EXPECT_EQ(requests[0].param(key), kPid) << key;
  int cards = 0;
  for (const auto& view : profile->view()->subviews()) cards += view == profile->zBarView();
  EXPECT_EQ(cards, 1);

  // A touch beside the card closes it.
  auto card = profile->zBarView();
  ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Began, {5, 120}));
  ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Ended, {5, 120}));
  // Closing takes a moment; the card is gone only after this time has passed.
  harness.advance(0.5);
  EXPECT_FALSE(profile->zBarView());
  EXPECT_FALSE(card->superview());
  EXPECT_TRUE(card->subviews().empty());
}

TEST_F(ProfileAvatarTest, AFailedQrKeepsTheCachedPicture) {
  PhotoZBar zbar = PhotoZBar::photoZbar();
  zbar.zbarData = bytesOf(picture(12, 12, 5)->pngData());
  ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  struct Case {
    const char* what;
    FakeReply reply;
  };
  server.on("pics/not-a-picture", FakeReply::text("hello", "text/plain"));
  // The cases fail at different depths: the first three give no address to use, the fourth gives
  // one where nothing is served, and the last gives one whose content is plain text. The refused
  // reply again carries an address that must be ignored.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"data", server.url("pics/qr.png")}})},
      {"data no text", FakeReply::json({{"code", 0}, {"data", 7}})},
      {"network", FakeReply::text("", "text/html", 502)},
      {"address fails", FakeReply::json({{"code", 0}, {"data", server.url("pics/missing.png")}})},
      {"no picture there", FakeReply::json({{"code", 0}, {"data", server.url("pics/not-a-picture")}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kQrRoute, c.reply);
    // Requests from earlier cases stay in the server's list, so the wait is for one more than
    // before and not for a fixed number.
    const std::size_t before = server.requestsTo(kQrRoute).size();
    ASSERT_TRUE(tapRow(1, 1));
    ASSERT_TRUE(waitForRequests(kQrRoute, before + 1));
    // The placeholder stands while a picture is read; the cached one comes back.
    ASSERT_TRUE(settle([&] {
      // Guards against a card or picture that is not there yet, so the condition is simply tried
      // again.
      auto image = profile->zbarImage() ? profile->zbarImage()->image() : nullptr;
      return image && image->size().width == 12;
    }));
    // The condition above can already hold on the cached picture shown at opening. Looking again a
    // second later catches a failure that arrives afterwards and replaces it.
    harness.advance(1);
    EXPECT_EQ(profile->zbarImage()->image()->size().width, 12);
    EXPECT_EQ(hudText(), "");
    EXPECT_EQ(PhotoZBar::photoZbar().zbarData, bytesOf(picture(12, 12, 5)->pngData()));
    // The card has to be closed in each round, or it would still cover the table when the next
    // case taps the row.
    ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Began, {5, 120}));
    ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Ended, {5, 120}));
    harness.advance(0.5);
    ASSERT_FALSE(profile->zBarView());
  }
}

TEST_F(ProfileAvatarTest, AStudentsCardNamesTheTrainingHospital) {
  // SetUp has already opened an editor for a doctor, so the new sign-in needs a second open().
  // Both hospitals are in the record; isdoctor 14 selects the training one, where 1 selects the
  // other.
  signIn({{"isdoctor", 14}});
  open();
  ASSERT_TRUE(tapRow(1, 1));
  EXPECT_TRUE(labelOf(profile, "北京大学第一医院"));
  EXPECT_FALSE(labelOf(profile, "北京协和医院"));
}

TEST_F(ProfileAvatarTest, ACertifiedDoctorCannotChangeAvatarOrName) {
  signIn({{"isjob", "1"}, {"isdoctor", 1}});
  open();
  // Row 0 of section 0 is the avatar and row 0 of section 1 the name. Both must stop at the
  // message, with no sheet raised and no page pushed.
  for (int section : {0, 1}) {
    ASSERT_TRUE(tapRow(0, section));
    EXPECT_EQ(hudText(), "您已认证，此项不可修改！");
    EXPECT_TRUE(harness.sheets().empty());
    EXPECT_EQ(top(), profile);
    // Lets the message go away, so that the second round reads its own and not the one left from
    // the first.
    harness.advance(1);
  }
}

}  // namespace
}  // namespace mine_test
