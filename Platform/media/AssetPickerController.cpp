#include "media/AssetPickerController.h"

#include <algorithm>

#include "media/AssetPickerControllerDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace media {

std::shared_ptr<AssetPickerController> AssetPickerController::create() {
  return std::make_shared<AssetPickerController>();
}

void AssetPickerController::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::whiteColor());
  auto library = PhotoLibrary::shared();
  if (library->authorizationStatus() == AuthorizationStatus::NotDetermined) {
    std::weak_ptr<AssetPickerController> weak = std::static_pointer_cast<AssetPickerController>(shared_from_this());
    library->requestAuthorization([weak](AuthorizationStatus) {
      if (auto self = weak.lock()) self->showPictures();
    });
  }
  showPictures();
}

void AssetPickerController::showPictures() {
  for (auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  buttons_.clear();
  selection_.clear();
  auto library = PhotoLibrary::shared();
  const auto status = library->authorizationStatus();
  const bool permitted = status == AuthorizationStatus::Authorized && library->isAvailable();
  pictures_ = permitted ? library->pictures() : std::vector<PhotoLibrary::Picture>{};

  const double width = view()->bounds().width();
  double y = 0;
  auto addRow = [&](std::shared_ptr<ui::View> row) {
    row->setFrame({0, y, width, kRowHeight});
    y += kRowHeight;
    view()->addSubview(row);
    rows_.push_back(std::move(row));
  };
  std::weak_ptr<AssetPickerController> weak = std::static_pointer_cast<AssetPickerController>(shared_from_this());
  auto button = [&](const std::string& title, std::function<void(AssetPickerController&)> action) {
    auto b = ui::Button::create();
    b->setTitle(title);
    b->setTitleColor(ui::Color::blackColor());
    b->addAction([weak, action = std::move(action)](ui::Control&) {
      if (auto self = weak.lock()) action(*self);
    }, ui::Control::TouchUpInside);
    return b;
  };

  if (!permitted && status != AuthorizationStatus::NotDetermined) {
    auto label = ui::Label::create();
    label->setText(kRefused);
    addRow(label);
  }
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    auto b = button(pictures_[i].name, [i](AssetPickerController& self) { self.toggle(i); });
    b->setImage(pictures_[i].image->scaledAndCroppedToSize({kRowHeight, kRowHeight}));
    buttons_.push_back(b);
    addRow(b);
  }
  count_ = ui::Label::create();
  addRow(count_);
  addRow(button(kDoneTitle, [](AssetPickerController& self) { self.done(); }));
  addRow(button(kCancelTitle, [](AssetPickerController& self) { self.cancel(); }));
  refreshCount();
}

void AssetPickerController::refreshCount() {
  if (count_) count_->setText(std::to_string(selection_.size()) + "/" + std::to_string(maximum_));
}

bool AssetPickerController::toggle(std::size_t index) {
  if (index >= pictures_.size()) return false;
  auto it = std::find(selection_.begin(), selection_.end(), index);
  const bool choosing = it == selection_.end();
  if (!choosing) {
    selection_.erase(it);
  } else {
    if (static_cast<int>(selection_.size()) >= maximum_) return false;
    selection_.push_back(index);
  }
  if (index < buttons_.size()) buttons_[index]->setSelected(choosing);
  refreshCount();
  return true;
}

void AssetPickerController::done() {
  std::vector<Asset> assets;
  for (auto index : selection_) {
    const auto& picture = pictures_[index];
    assets.push_back({picture.name, picture.image,
                      picture.image->scaledAndCroppedToSize({kThumbnailSide, kThumbnailSide})});
  }
  if (auto delegate = delegate_.lock()) delegate->assetPickerControllerDidFinishPicking(*this, assets);
}

void AssetPickerController::cancel() {
  if (auto delegate = delegate_.lock()) delegate->assetPickerControllerDidCancel(*this);
}

}  // namespace media
