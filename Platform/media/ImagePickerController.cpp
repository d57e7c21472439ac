/*
 * Lists the photo library's pictures as rows of buttons and hands the chosen one to the delegate.
 * Loading the view asks for permission if that is still open and builds the rows; the user's
 * answer builds them again. A row's button leads to pick, which loads the full picture, and then
 * to picked, which tells the delegate. Callbacks hold the controller weakly and do nothing once it
 * is gone. Thumbnails and the picked picture load through separate request sets, so a new pick
 * does not stop the thumbnails.
 */
#include "media/ImagePickerController.h"

#include <algorithm>

#include "media/Camera.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImagePipeline.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace media {

std::shared_ptr<ImagePickerController> ImagePickerController::create() {
  return std::make_shared<ImagePickerController>();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
  return type == SourceType::Camera ? Camera::isAvailable() : PhotoLibrary::shared()->isAvailable();
}

bool ImagePickerController::permitted() const {
  auto status = sourceType_ == SourceType::Camera ? Camera::authorizationStatus()
                                                  : PhotoLibrary::shared()->authorizationStatus();
  // Both are needed, because an authorized source can still be missing on the device.
  return status == AuthorizationStatus::Authorized && isSourceTypeAvailable(sourceType_);
}

// Tells an answer still to come from a refusal, so showPictures does not show the refusal text too
// early.
bool ImagePickerController::mayAsk() const {
  auto status = sourceType_ == SourceType::Camera ? Camera::authorizationStatus()
                                                  : PhotoLibrary::shared()->authorizationStatus();
  return status == AuthorizationStatus::NotDetermined;
}

// The answer handed to the callbacks is ignored, since showPictures reads the status afresh.
void ImagePickerController::ask() {
  std::weak_ptr<ImagePickerController> weak = weakSelf<ImagePickerController>();
  if (sourceType_ == SourceType::Camera)
    Camera::requestAccess([weak](bool) {
      if (auto self = weak.lock()) self->showPictures();
    });
  else
    PhotoLibrary::shared()->requestAuthorization([weak](AuthorizationStatus) {
      if (auto self = weak.lock()) self->showPictures();
    });
}

void ImagePickerController::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::blackColor());
  if (mayAsk() && isSourceTypeAvailable(sourceType_))
    ask();
  // Runs even while the answer is pending, so the cancel button is there meanwhile.
  showPictures();
}

void ImagePickerController::showPictures() {
  // Rows, loads and indexes all belong to the old list, so they go together before pictures_ is
  // replaced. This also makes it harmless to build the list twice.
  for (auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  thumbnails_.cancelAll();
  picking_.cancelAll();
  pictures_ = permitted() ? PhotoLibrary::shared()->pictures() : std::vector<PhotoLibrary::Picture>{};

  const double width = view()->bounds().width();
  double y = 0;
  std::weak_ptr<ImagePickerController> weak = weakSelf<ImagePickerController>();
  auto addRow = [&](std::shared_ptr<ui::View> row) {
    // Rows stack from the top: with two pictures they sit at 0 and 44, and the cancel button at
    // 88.
    row->setFrame({0, y, width, kRowHeight});
    y += kRowHeight;
    view()->addSubview(row);
    rows_.push_back(std::move(row));
  };
  if (!permitted() && !mayAsk()) {
    auto label = ui::Label::create();
    label->setText(sourceType_ == SourceType::Camera ? kCameraRefused : kAlbumRefused);
    label->setTextColor(ui::Color::whiteColor());
    addRow(label);
  }
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    auto button = ui::Button::create();
    button->setTitle(pictures_[i].name);
    // Held weakly so that an unfinished thumbnail does not keep a removed row alive.
    std::weak_ptr<ui::Button> shown = button;
    PhotoLibrary::loadSquare(pictures_[i], kRowHeight, thumbnails_, [shown](std::shared_ptr<const ui::Image> square) {
      if (auto row = shown.lock()) row->setImage(std::move(square));
    });
    button->addAction([weak, i](ui::Control&) {
      if (auto self = weak.lock()) self->pick(i);
    }, ui::Control::TouchUpInside);
    addRow(button);
  }
  auto cancelButton = ui::Button::create();
  cancelButton->setTitle(std::string(kCancelTitle));
  cancelButton->addAction([weak](ui::Control&) {
    if (auto self = weak.lock()) self->cancel();
  }, ui::Control::TouchUpInside);
  addRow(cancelButton);
}

void ImagePickerController::pick(std::size_t index) {
  // The index refers to the current pictures_, which is empty before loading or without
  // permission.
  if (index >= pictures_.size()) return;
  picking_.cancelAll();
  std::weak_ptr<ImagePickerController> weak = weakSelf<ImagePickerController>();
  PhotoLibrary::load(pictures_[index], ui::ImagePipeline::kFullSize, picking_, [weak](std::shared_ptr<const ui::Image> image) {
    // A null image means the load gave no picture; the delegate hears nothing and the list stays
    // open for another choice.
    if (auto self = weak.lock(); self && image) self->picked(image);
  });
}

void ImagePickerController::picked(const std::shared_ptr<const ui::Image>& image) {
  PickedMedia media;
  media.originalImage = image;
  if (allowsEditing_) {
    const auto size = media.originalImage->size();
    // The shorter side sets the square: a size of 400 by 300 is cropped to 300 by 300.
    const double side = std::min(size.width, size.height);
    media.editedImage = media.originalImage->scaledAndCroppedToSize({side, side});
  }
  if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidFinishPickingMedia(*this, media);
}

void ImagePickerController::cancel() {
  // Comes before the delegate call, so a picture still decoding cannot be reported after the
  // cancellation.
  picking_.cancelAll();
  if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace media
