/*
 * Builds the picker as a column of rows and turns the user's taps into an ordered list of indexes
 * into pictures_. showPictures() rebuilds everything from the library's current state, toggle()
 * edits the selection, and done() starts full-size loads whose completion leads to finish() and
 * the delegate. While finishing_ is set, toggle() and a second done() are refused. Thumbnails and
 * chosen pictures use separate request groups, so cancel() drops the chosen loads and leaves the
 * thumbnails running.
 */
#include "media/AssetPickerController.h"

#include <algorithm>

#include "media/AssetPickerControllerDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImagePipeline.h"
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
    std::weak_ptr<AssetPickerController> weak = weakSelf<AssetPickerController>();
    library->requestAuthorization([weak](AuthorizationStatus) {
      if (auto self = weak.lock()) self->showPictures();
    });
  }
  // Runs even while the permission question is open: the screen then shows just the count and the
  // two closing buttons, with neither pictures nor the refusal text. The answer rebuilds it.
  showPictures();
}

void AssetPickerController::showPictures() {
  // The selection and the pending requests refer to positions in the old list, so they are dropped
  // before pictures_ is replaced.
  for (auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  buttons_.clear();
  selection_.clear();
  thumbnails_.cancelAll();
  picking_.cancelAll();
  finishing_ = false;
  auto library = PhotoLibrary::shared();
  const auto status = library->authorizationStatus();
  const bool permitted = status == AuthorizationStatus::Authorized && library->isAvailable();
  pictures_ = permitted ? library->pictures() : std::vector<PhotoLibrary::Picture>{};

  const double width = view()->bounds().width();
  double y = 0;
  // Rows stack from the top, with y shared by reference: the first sits at 0, the second at 44,
  // the third at 88.
  auto addRow = [&](std::shared_ptr<ui::View> row) {
    row->setFrame({0, y, width, kRowHeight});
    y += kRowHeight;
    view()->addSubview(row);
    rows_.push_back(std::move(row));
  };
  std::weak_ptr<AssetPickerController> weak = weakSelf<AssetPickerController>();
  auto button = [&](const std::string& title, std::function<void(AssetPickerController&)> action) {
    auto b = ui::Button::create();
    b->setTitle(title);
    b->setTitleColor(ui::Color::blackColor());
    // The controller owns the buttons through rows_, so a strong capture here would form a cycle
    // and neither would be freed.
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
    std::weak_ptr<ui::Button> shown = b;
    PhotoLibrary::loadSquare(pictures_[i], kRowHeight, thumbnails_, [shown](std::shared_ptr<const ui::Image> square) {
      if (auto row = shown.lock()) row->setImage(std::move(square));
    });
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
  // Once done() has begun, the selection is frozen until finish(), cancel() or a rebuild clears
  // finishing_.
  if (index >= pictures_.size() || finishing_) return false;
  auto it = std::find(selection_.begin(), selection_.end(), index);
  const bool choosing = it == selection_.end();
  if (!choosing) {
    selection_.erase(it);
  } else {
    // The limit is tested for additions alone, so with 9 of 9 chosen a tap can still deselect one.
    if (static_cast<int>(selection_.size()) >= maximum_) return false;
    selection_.push_back(index);
  }
  if (index < buttons_.size()) buttons_[index]->setSelected(choosing);
  refreshCount();
  return true;
}

void AssetPickerController::done() {
  if (finishing_) return;
  finishing_ = true;
  const std::vector<std::size_t> chosen = selection_;
  // One slot per chosen picture, filled by position k: whichever decodes first, the order of
  // choice is kept. A slot that stays null marks a picture that gave no image.
  auto images = std::make_shared<std::vector<std::shared_ptr<const ui::Image>>>(chosen.size());
  for (std::size_t k = 0; k < chosen.size(); ++k)
    PhotoLibrary::load(pictures_[chosen[k]], ui::ImagePipeline::kFullSize, picking_,
                       [images, k](std::shared_ptr<const ui::Image> image) { (*images)[k] = std::move(image); });
  std::weak_ptr<AssetPickerController> weak = weakSelf<AssetPickerController>();
  picking_.whenDone([weak, chosen, images] {
    if (auto self = weak.lock()) self->finish(chosen, *images);
  });
}

void AssetPickerController::finish(const std::vector<std::size_t>& chosen,
                                   const std::vector<std::shared_ptr<const ui::Image>>& images) {
  // Cleared before the delegate is called, so the picker already accepts choices again if the
  // delegate turns back to it.
  finishing_ = false;
  std::vector<Asset> assets;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    if (!images[k]) continue;
    assets.push_back({pictures_[chosen[k]].name, images[k],
                      images[k]->scaledAndCroppedToSize({kThumbnailSide, kThumbnailSide})});
  }
  if (auto delegate = delegate_.lock()) delegate->assetPickerControllerDidFinishPicking(*this, assets);
}

void AssetPickerController::cancel() {
  picking_.cancelAll();
  finishing_ = false;
  if (auto delegate = delegate_.lock()) delegate->assetPickerControllerDidCancel(*this);
}

}  // namespace media
