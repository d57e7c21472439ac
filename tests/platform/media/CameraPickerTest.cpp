// The camera for several photos: every shot handed back at once as a compressed copy made
// off the main thread, never more than its maximum, nothing without permission, and the end
// heard only after the last shot.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Activity.h"
#include "support/HangGuard.h"
#include "base/RunLoop.h"
#include "media/Camera.h"
#include "media/CameraPickerController.h"
#include "media/CameraPickerControllerDelegate.h"
#include "media/PhotoLibrary.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace {

using media::AuthorizationStatus;
using media::CameraPickerController;

// Makes a picture of one opaque colour, four bytes a pixel in RGBA order: 2000 by 1000 gives
// 8,000,000 bytes. The sizes differ from photo to photo, which lets a test tell by its dimensions
// which one came back.
std::shared_ptr<const ui::Image> photo(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, 0x40, 0x80, 0xFF});
  return ui::Image::withPixels(width, height, std::move(rgba));
}

// Keeps what the picker hands over. `finished` is a count, so a second end would show, and
// `takenWhenFinished` freezes the number of shots at that moment, so the order of the last shot
// and the end can still be checked later.
struct Shots : media::CameraPickerControllerDelegate {
  std::vector<std::shared_ptr<const ui::Image>> taken;
  int finished = 0;
  std::size_t takenWhenFinished = 0;
  void cameraPickerControllerDidTakePhoto(CameraPickerController&, std::shared_ptr<const ui::Image> image) override {
    taken.push_back(std::move(image));
  }
  void cameraPickerControllerDidFinish(CameraPickerController&) override {
    ++finished;
    takenWhenFinished = taken.size();
  }
};

// The sandbox is declared first, so it exists before the controller is created and outlives it.
// Camera and permission are set in the constructor body, after create() but before a test asks for
// the view.
struct CameraPickerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<Shots> shots = std::make_shared<Shots>();
  std::shared_ptr<CameraPickerController> camera = CameraPickerController::create();

  CameraPickerTest() {
    media::Camera::setAvailable(true);
    media::Camera::setAuthorizationStatus(AuthorizationStatus::Authorized);
    media::PhotoLibrary::shared()->setPictures({photo(2000, 1000, 10), photo(40, 30, 20), photo(30, 40, 30)});
    camera->setDelegate(shots);
  }
  // Waits for background work to end, then runs the main loop once more for blocks that work may
  // have left there.
  void settle() {
    EXPECT_TRUE(base::RunLoop::main().runUntil([] { return !base::activity::any(); }, testing_support::hangGuard()));
    base::RunLoop::main().runPending();
  }
  // Lists the controls in subview order, labels in brackets and other views left out. With three
  // scenes the counter is therefore at index 3.
  std::vector<std::string> titles() {
    std::vector<std::string> shown;
    for (const auto& view : camera->view()->subviews()) {
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) shown.push_back(button->currentTitle());
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) shown.push_back("[" + label->text() + "]");
    }
    return shown;
  }
};

TEST_F(CameraPickerTest, EachShotComesBackCompressedAsItIsTaken) {
  camera->setMaximumNumberOfPhotos(2);
  camera->view();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Photo 1", "Photo 2", "Photo 3", "[0/2]", "完成"}));
  // The photo is 2000 by 1000, so its height comes out at half the longest side: 1280 gives 640.
  ASSERT_TRUE(camera->takePhoto(0));
  EXPECT_FALSE(camera->takePhoto(1)) << "the shutter waits for the shot under way";
  settle();
  ASSERT_EQ(shots->taken.size(), 1u);
  EXPECT_EQ(shots->taken[0]->pixelWidth(), CameraPickerController::kLongestSide);
  EXPECT_EQ(shots->taken[0]->pixelHeight(), 640);
  ASSERT_TRUE(camera->takePhoto(1));
  settle();
  ASSERT_EQ(shots->taken.size(), 2u);
  EXPECT_EQ(shots->taken[1]->pixelWidth(), 40) << "a small photo keeps its size";
  EXPECT_EQ(titles()[3], "[2/2]");
  EXPECT_FALSE(camera->takePhoto(2)) << "never more than the maximum";
  // No shot is under way here, so the end is heard inside done() itself, without another settle().
  camera->done();
  EXPECT_EQ(shots->finished, 1);
}

TEST_F(CameraPickerTest, DoneWaitsForTheLastShot) {
  camera->view();
  ASSERT_TRUE(camera->takePhoto(2));
  // Called while the shot is still being compressed: the end is held back, yet new shots are
  // refused from now on.
  camera->done();
  EXPECT_EQ(shots->finished, 0);
  EXPECT_FALSE(camera->takePhoto(1)) << "nothing after done";
  settle();
  EXPECT_EQ(shots->finished, 1);
  EXPECT_EQ(shots->takenWhenFinished, 1u);
}

TEST_F(CameraPickerTest, WithoutPermissionNothingIsOffered) {
  // A new controller for each status, made after the status is set, so nothing from an earlier
  // permission carries over.
  for (auto status : {AuthorizationStatus::Denied, AuthorizationStatus::Restricted}) {
    media::Camera::setAuthorizationStatus(status);
    auto refused = CameraPickerController::create();
    refused->view();
    EXPECT_TRUE(refused->scenes().empty());
    EXPECT_FALSE(refused->takePhoto(0));
  }
  // Permission is given back first, which leaves the absent camera as the one reason for offering
  // nothing.
  media::Camera::setAuthorizationStatus(AuthorizationStatus::Authorized);
  media::Camera::setAvailable(false);
  auto missing = CameraPickerController::create();
  missing->view();
  EXPECT_TRUE(missing->scenes().empty());
}

TEST_F(CameraPickerTest, TheCompressedCopyIsAJpegOfAtMostTheLongestSide) {
  auto copy = CameraPickerController::compressedCopy(*photo(1000, 3000, 200));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->pixelHeight(), CameraPickerController::kLongestSide);
  // 1000 * 1280 / 3000 is 426.67, and the fraction is cut off, not rounded.
  EXPECT_EQ(copy->pixelWidth(), 426);
  // An empty picture gives an empty copy, not a null pointer: the result is dereferenced here.
  EXPECT_TRUE(CameraPickerController::compressedCopy(*ui::Image::empty())->isEmpty());
}

}  // namespace
