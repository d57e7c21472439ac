// The picture-taking steps the screens share: the source sheet, the camera and album with
// their refusals, the camera-picture reduction, the upload answer's addresses and the
// passing error.

#include "Tool/PictureSource.h"

#include <gtest/gtest.h>

#include "Tool/BasicViewController.h"
#include "Tool/NoPictureViewController.h"
#include "media/AssetPickerController.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/Camera.h"
#include "media/ImagePickerController.h"
#include "media/ImagePickerControllerDelegate.h"
#include "media/PhotoLibrary.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/ActionSheet.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

namespace {

// A screen that takes pictures: the delegate the pickers answer.
class Taker : public BasicViewController,
              public ui::ActionSheetDelegate,
              public media::ImagePickerControllerDelegate,
              public media::AssetPickerControllerDelegate {};

// The fixture holds the screen by a shared pointer, because the tests hand it on as a weak
// delegate, each time under the interface that the step needs. The window is kept for the tests
// that look for things shown over the screen.
struct PictureSourceTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<Taker> screen = BasicViewController::create<Taker>();
  std::shared_ptr<ui::Window> window;

  void SetUp() override { window = harness.host(screen); }
};

// The caller names only the two sources. The cancel title is added by showSheet() and comes last,
// and the sheet must also know it as its cancel button, which the index lookup checks.
TEST_F(PictureSourceTest, SheetNamesTheScreensSourcesUnderCancel) {
  PictureSource::showSheet(*screen, std::weak_ptr<ui::ActionSheetDelegate>(screen), "拍照片", "从手机相册选择");
  ASSERT_EQ(harness.sheets().size(), 1u);
  const auto sheet = harness.sheets().back();
  std::vector<std::string> titles;
  for (int i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
  EXPECT_EQ(titles, (std::vector<std::string>{"拍照片", "从手机相册选择", "取消"}));
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), "取消");
}

// Three states in turn: an allowed camera opens silently, a refused one opens too but with an
// alert that points to the settings, and a missing one opens nothing.
TEST_F(PictureSourceTest, CameraOpensWithEditingAndWarnsWhenRefused) {
  PictureSource::openCamera(*screen, std::weak_ptr<media::ImagePickerControllerDelegate>(screen));
  auto camera = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType(), media::ImagePickerController::SourceType::Camera);
  EXPECT_TRUE(camera->allowsEditing());
  EXPECT_TRUE(harness.alerts().empty()) << "an allowed camera says nothing";
  // The picker has to be gone before the next step, or presentedViewController() would still
  // return the old one and the checks would prove nothing.
  screen->dismissViewControllerAnimated(false);
  harness.advance(1);

  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
  PictureSource::openCamera(*screen, std::weak_ptr<media::ImagePickerControllerDelegate>(screen));
  EXPECT_TRUE(std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController()));
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts().back()->title(), "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机");
  ASSERT_TRUE(harness.pressAlertButton("好")) << harness.lastError();
  screen->dismissViewControllerAnimated(false);
  harness.advance(1);

  // The refusal from the step before is still set, so this covers a camera that is both refused
  // and missing.
  media::Camera::setAvailable(false);
  PictureSource::openCamera(*screen, std::weak_ptr<media::ImagePickerControllerDelegate>(screen));
  EXPECT_FALSE(screen->presentedViewController()) << "without a camera nothing opens";
}

TEST_F(PictureSourceTest, RefusedAlbumShowsItsPageInTheScreensNavigation) {
  // False means the album isn't refused and nothing was presented, so a caller can go on to open
  // its picker.
  EXPECT_FALSE(PictureSource::presentAlbumRefusal(*screen, ui::NavigationController::create));
  EXPECT_FALSE(screen->presentedViewController());

  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  std::shared_ptr<ui::NavigationController> made;
  // The screen supplies its own way of making the navigation controller. Keeping what the factory
  // returns lets the test prove that this very controller is presented, with the refusal page as
  // its root.
  ASSERT_TRUE(PictureSource::presentAlbumRefusal(*screen, [&made](std::shared_ptr<ui::ViewController> root) {
    made = ui::NavigationController::create(std::move(root));
    return made;
  }));
  ASSERT_TRUE(made);
  EXPECT_EQ(screen->presentedViewController(), made);
  ASSERT_FALSE(made->viewControllers().empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(made->viewControllers().front()));
}

TEST_F(PictureSourceTest, AlbumPickersCarryTheirLimitAndEditing) {
  PictureSource::openAssetPicker(*screen, 4, std::weak_ptr<media::AssetPickerControllerDelegate>(screen));
  auto many = std::dynamic_pointer_cast<media::AssetPickerController>(screen->presentedViewController());
  ASSERT_TRUE(many);
  EXPECT_EQ(many->maximumNumberOfSelection(), 4);
  // Clears the first picker away, so the cast below can only find the second.
  screen->dismissViewControllerAnimated(false);
  harness.advance(1);

  // Captured by reference, so it has to outlive the callback. It is read only after the clock has
  // moved on, when the presentation is over.
  bool presented = false;
  PictureSource::openAlbumPicker(*screen, std::weak_ptr<media::ImagePickerControllerDelegate>(screen),
                                 [&presented] { presented = true; });
  auto one = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(one);
  EXPECT_EQ(one->sourceType(), media::ImagePickerController::SourceType::SavedPhotosAlbum);
  EXPECT_TRUE(one->allowsEditing());
  harness.advance(1);
  EXPECT_TRUE(presented);
}

// Width and height each have their own limit, 700 and 1500, and both must be reached. 699 x 2000
// fails on width, 2000 x 1499 on height, while 700 x 1500 just passes and becomes 140 x 300. No
// value means no reduction.
TEST_F(PictureSourceTest, OnlyPicturesLargeOnBothSidesAreCutToAFifth) {
  struct Case {
    ui::Size size;
    std::optional<ui::Size> reduced;
  };
  const Case cases[] = {
      {{699, 2000}, std::nullopt},      {{2000, 1499}, std::nullopt}, {{100, 100}, std::nullopt},
      {{700, 1500}, ui::Size{140, 300}}, {{1000, 2000}, ui::Size{200, 400}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureSource::reducedCameraSize(c.size), c.reduced) << c.size.width << "x" << c.size.height;
}

// An entry without an address leaves an empty string, so the later addresses keep their places
// beside the pictures sent. The pairs are whole only if the counts match and no address is empty:
// two addresses for three pictures fail, and so do "a" and "" for two.
TEST_F(PictureSourceTest, AddressesKeepTheirPlacesAndPairOnlyWhenWhole) {
  struct Case {
    const char* reply;
    std::vector<std::string> urls;
    std::size_t sent;
    bool whole;
  };
  // The odd shapes matter as well: a number is read as text, so 7 becomes "7", and a reply whose
  // data is not a list, or that is itself a list, gives no addresses. No addresses for no pictures
  // still counts as whole.
  const Case cases[] = {
      {R"({"code":0,"data":[{"url":"a"},{"url":"b"}]})", {"a", "b"}, 2, true},
      {R"({"code":0,"data":[{"url":"a"},{"url":"b"}]})", {"a", "b"}, 3, false},
      {R"({"code":0,"data":[{"url":"a"},{"name":"b"}]})", {"a", ""}, 2, false},
      {R"({"code":0,"data":[{"url":7}]})", {"7"}, 1, true},
      {R"({"code":0,"data":{"url":"a"}})", {}, 1, false},
      {R"({"code":0})", {}, 0, true},
      {R"(["a"])", {}, 1, false},
  };
  for (const auto& c : cases) {
    const auto urls = PictureSource::uploadedUrls(base::Value::parse(c.reply));
    EXPECT_EQ(urls, c.urls) << c.reply;
    EXPECT_EQ(PictureSource::isWholePairs(urls, c.sent), c.whole) << c.reply << " sent " << c.sent;
  }
}

TEST_F(PictureSourceTest, ErrorGoesAfterItsOwnSeconds) {
  PictureSource::showError("上传失败", 0.2);
  // showError() is given no view, so the message is looked for in the window that hosts the
  // screen.
  auto hud = ui::ProgressHUD::HUDForView(window);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->labelText(), "上传失败");
  harness.advance(0.15);
  EXPECT_TRUE(ui::ProgressHUD::HUDForView(window));
  // The first 0.05 completes the 0.2 seconds asked for. The message then needs its closing
  // animation before it leaves the window, and the last 0.01 steps past the exact end.
  harness.advance(0.05 + ui::ProgressHUD::kAnimationDuration + 0.01);
  EXPECT_FALSE(ui::ProgressHUD::HUDForView(window));
}

}  // namespace
