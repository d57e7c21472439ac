#pragma once
// The screens that write to a treatment record over the patients' fixture: the picture
// host on the fake server, album pictures to pick, and the ways to drive the picture grid.

#include <memory>
#include <string>
#include <vector>

#include "Patients/RecordPictures.h"
#include "PatientsFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "media/AssetPickerController.h"
#include "media/Camera.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace patients_test {

inline constexpr const char* kUpload = "upload.php";

inline std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t shade) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, shade));
}

// An upload's reply with these addresses.
inline base::Value uploaded(const std::vector<std::string>& addresses) {
  base::Value data = base::Value::array();
  for (const auto& address : addresses) data.push_back(address);
  return {{"code", 0}, {"msg", "上传成功"}, {"data", data}};
}
// "p1.jpg" ... "pN.jpg" from `first`.
inline std::vector<std::string> addresses(int count, int first = 1) {
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.push_back("http://pic/100_100_p" + std::to_string(first + i) + ".jpg");
  return list;
}

class WritingTest : public PatientsTest {
 protected:
  WritingTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"PictureHostURL", server.url("")}});
    media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::Camera::setAvailable(true);
  }
  void SetUp() override { signIn(); }

  void replyUpload(const base::Value& value, double delay = 0) {
    auto answer = testing_support::FakeReply::json(value);
    answer.delay = delay;
    server.on(kUpload, answer);
  }
  std::vector<testing_support::RecordedRequest> uploads() const { return server.requestsTo(kUpload); }

  // The grid's picture views, in item order.
  static std::vector<std::shared_ptr<ui::ImageView>> tiles(const std::shared_ptr<RecordPictures>& pictures) {
    std::vector<std::shared_ptr<ui::ImageView>> shown;
    auto grid = pictures->collectionView();
    grid->layoutIfNeeded();
    for (int i = 0; i < grid->numberOfItemsInSection(0); ++i)
      if (auto cell = grid->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0)))
        shown.push_back(allIn<ui::ImageView>(cell).front());
    return shown;
  }
  // Brings the add tile into sight (the new record scrolls) and taps it.
  void tapAddTile(const std::shared_ptr<RecordPictures>& pictures) {
    auto tile = tiles(pictures).back();
    for (auto view = tile->superview(); view; view = view->superview())
      if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view); scroll && scroll != pictures->collectionView()) {
        scroll->scrollRectToVisible(tile->convertRectTo(tile->bounds(), scroll.get()), false);
        break;
      }
    ASSERT_TRUE(harness.tap(tile)) << harness.lastError();
  }
  // Taps the add tile and picks the first `count` of the album's pictures (there are `count` or more).
  void pickFromAlbum(const std::shared_ptr<RecordPictures>& pictures, int count, int offered = 0) {
    std::vector<std::shared_ptr<const ui::Image>> album;
    for (int i = 0; i < std::max(count, offered); ++i) album.push_back(picture(30 + i, 20, std::uint8_t(10 + i)));
    media::PhotoLibrary::shared()->setPictures(album);
    tapAddTile(pictures);
    ASSERT_TRUE(harness.pressAlertButton("从手机相册选择")) << harness.lastError();
    harness.advance(1);
    auto picker = std::dynamic_pointer_cast<media::AssetPickerController>(top()->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->maximumNumberOfSelection(), 9);
    for (int i = 0; i < count; ++i) ASSERT_TRUE(picker->toggle(std::size_t(i)));
    picker->done();
    harness.advance(1);
  }
  // Takes one picture with the camera.
  void shoot(const std::shared_ptr<RecordPictures>& pictures, const std::shared_ptr<const ui::Image>& shot) {
    media::PhotoLibrary::shared()->setPictures({shot});
    tapAddTile(pictures);
    ASSERT_TRUE(harness.pressAlertButton("拍照片")) << harness.lastError();
    harness.advance(1);
    auto camera = std::dynamic_pointer_cast<media::ImagePickerController>(top()->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), media::ImagePickerController::SourceType::Camera);
    camera->pick(0);
    harness.advance(1);
  }
  bool uploadsDone(const std::shared_ptr<RecordPictures>& pictures) {
    const bool done = harness.runUntil([&] { return !pictures->isUploading(); });
    settle();
    return done;
  }
  // What the user sees of a writing screen: its save button, the area that holds its grid,
  // and for the new record the scroll view and the content in it.
  std::shared_ptr<ui::Button> saveButton() const {
    return std::dynamic_pointer_cast<ui::Button>(harness.findPicture("save_btn"));
  }
  static std::shared_ptr<ui::CollectionView> grid(const std::shared_ptr<ui::ViewController>& screen) {
    return allIn<ui::CollectionView>(screen->view()).front();
  }
  static double gridAreaHeight(const std::shared_ptr<ui::ViewController>& screen) {
    return grid(screen)->superview()->frame().height();
  }
  static std::shared_ptr<ui::ScrollView> scrollView(const std::shared_ptr<ui::ViewController>& screen) {
    return allIn<ui::ScrollView>(screen->view()).front();
  }
  static double contentHeight(const std::shared_ptr<ui::ViewController>& screen) {
    return grid(screen)->superview()->superview()->frame().height();
  }
  // The sign of a write: the MD5 of its time stamp, its bind and the key.
  static std::string signOf(const testing_support::RecordedRequest& request) {
    return Md5::getMd5_32Bit_String(request.param("timestamp") + request.param("bind") + ApiSign::apiKey());
  }
};

}  // namespace patients_test
