/*
 * Runs a several-shot camera whose scenes are the photo library's pictures. showScenes builds a
 * row per scene; a tap goes through takePhoto, which loads the picture, has it compressed on a
 * serial queue and comes back to the main queue in handOver, where the delegate gets the copy.
 * shooting_ admits one shot at a time, and finishing_ makes done() wait for the shot under way.
 * Callbacks hold the controller weakly, so releasing it in the middle of a shot drops the result.
 */
#include "media/CameraPickerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Activity.h"
#include "base/Dispatch.h"
#include "media/Camera.h"
#include "media/CameraPickerControllerDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImagePipeline.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace media {

namespace {

// Shots are compressed here, one after another, away from the main thread.
base::SerialQueue& compressionQueue() {
  static base::SerialQueue queue("media.camera-compression");
  return queue;
}

}  // namespace

std::shared_ptr<CameraPickerController> CameraPickerController::create() {
  return std::make_shared<CameraPickerController>();
}

std::shared_ptr<const ui::Image> CameraPickerController::compressedCopy(const ui::Image& photo) {
  if (photo.isEmpty()) return ui::Image::empty();
  const int longer = std::max(photo.pixelWidth(), photo.pixelHeight());
  std::shared_ptr<const ui::Image> sized;
  // A 2560 by 1920 photo gets factor 0.5 and becomes 1280 by 960. For 4000 by 2 the factor is 0.32
  // and the short side would floor to 0, so it is held at 1.
  if (longer > kLongestSide) {
    const double factor = static_cast<double>(kLongestSide) / longer;
    sized = photo.scaledToSize({std::max(1.0, std::floor(photo.pixelWidth() * factor)),
                                std::max(1.0, std::floor(photo.pixelHeight() * factor))});
  }
  // A photo that already fits leaves sized null and is encoded at its own size, so small photos
  // are compressed too.
  const std::string jpeg = (sized ? *sized : photo).jpegData(kCompressionQuality);
  auto copy = ui::Image::withData(jpeg);
  return copy ? copy : ui::Image::empty();
}

bool CameraPickerController::permitted() const {
  return Camera::isAvailable() && Camera::authorizationStatus() == AuthorizationStatus::Authorized;
}

void CameraPickerController::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::blackColor());
  if (Camera::isAvailable() && Camera::authorizationStatus() == AuthorizationStatus::NotDetermined) {
    // The rows are built at once without scenes, then again after either answer, since showScenes
    // reads the new status itself.
    std::weak_ptr<CameraPickerController> weak = weakSelf<CameraPickerController>();
    Camera::requestAccess([weak](bool) {
      if (auto self = weak.lock()) self->showScenes();
    });
  }
  showScenes();
}

// Rebuilds everything, so it can run repeatedly. Old rows and pending thumbnails go first, because
// the buttons refer to scenes_ by index and must match the new list.
void CameraPickerController::showScenes() {
  for (auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  thumbnails_.cancelAll();
  scenes_ = permitted() ? PhotoLibrary::shared()->pictures() : std::vector<PhotoLibrary::Picture>{};

  const double width = view()->bounds().width();
  double y = 0;
  auto addRow = [&](std::shared_ptr<ui::View> row) {
    row->setFrame({0, y, width, kRowHeight});
    y += kRowHeight;
    view()->addSubview(row);
    rows_.push_back(std::move(row));
  };
  std::weak_ptr<CameraPickerController> weak = weakSelf<CameraPickerController>();
  auto button = [&](const std::string& title, std::function<void(CameraPickerController&)> action) {
    auto made = ui::Button::create();
    made->setTitle(title);
    made->setTitleColor(ui::Color::whiteColor());
    made->addAction([weak, action = std::move(action)](ui::Control&) {
      if (auto self = weak.lock()) action(*self);
    }, ui::Control::TouchUpInside);
    return made;
  };

  // While the question is still open the refusal text is held back; only the count and the done
  // button show.
  if (!permitted() && Camera::authorizationStatus() != AuthorizationStatus::NotDetermined) {
    auto label = ui::Label::create();
    label->setText(kRefused);
    label->setTextColor(ui::Color::whiteColor());
    addRow(label);
  }
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    auto scene = button(scenes_[i].name, [i](CameraPickerController& self) { self.takePhoto(i); });
    // Weak, so a thumbnail arriving after its row was removed is ignored.
    std::weak_ptr<ui::Button> shown = scene;
    PhotoLibrary::loadSquare(scenes_[i], kRowHeight, thumbnails_, [shown](std::shared_ptr<const ui::Image> square) {
      if (auto row = shown.lock()) row->setImage(std::move(square));
    });
    addRow(scene);
  }
  count_ = ui::Label::create();
  count_->setTextColor(ui::Color::whiteColor());
  addRow(count_);
  addRow(button(kDoneTitle, [](CameraPickerController& self) { self.done(); }));
  refreshCount();
}

void CameraPickerController::refreshCount() {
  if (count_) count_->setText(std::to_string(taken_) + "/" + std::to_string(maximum_));
}

bool CameraPickerController::takePhoto(std::size_t index) {
  if (index >= scenes_.size() || shooting_ || finishing_ || taken_ >= maximum_) return false;
  shooting_ = true;
  // Counted before the picture is loaded, so the maximum covers the shot under way. With 8 of 9
  // taken, a tap shows 9/9 at once; if the picture proves empty, handOver brings it back to 8/9.
  ++taken_;
  refreshCount();
  std::weak_ptr<CameraPickerController> weak = weakSelf<CameraPickerController>();
  PhotoLibrary::load(scenes_[index], ui::ImagePipeline::kFullSize, shots_, [weak](std::shared_ptr<const ui::Image> photo) {
    auto self = weak.lock();
    if (!self) return;
    if (!photo || photo->isEmpty()) return self->handOver(nullptr);
    auto activity = base::activity::begin();
    compressionQueue().async([weak, photo, activity]() mutable {
      auto copy = compressedCopy(*photo);
      base::dispatch::async(base::dispatch::mainQueue(), [weak, copy, activity = std::move(activity)]() mutable {
        // Moved into a local so that the activity is held until handOver has returned.
        auto done = std::move(activity);
        if (auto self = weak.lock()) self->handOver(copy);
      });
    });
  });
  return true;
}

void CameraPickerController::handOver(std::shared_ptr<const ui::Image> photo) {
  // Cleared before the delegate is called, so a new shot may be started from within that call.
  shooting_ = false;
  if (!photo || photo->isEmpty()) {
    // A scene that turned out to be no picture took nothing.
    --taken_;
    refreshCount();
  } else if (auto delegate = delegate_.lock()) {
    delegate->cameraPickerControllerDidTakePhoto(*this, std::move(photo));
  }
  if (finishing_) finish();
}

void CameraPickerController::done() {
  if (finishing_) return;
  finishing_ = true;
  // With a shot under way, handOver calls finish after delivering it.
  if (!shooting_) finish();
}

void CameraPickerController::finish() {
  if (auto delegate = delegate_.lock()) delegate->cameraPickerControllerDidFinish(*this);
}

}  // namespace media
