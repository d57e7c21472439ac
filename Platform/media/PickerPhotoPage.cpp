/*
 * Puts up a picture at hand at once, or else the thumbnail, and swaps in the loaded picture when
 * it arrives. handle_ ties the two steps together: it is non-zero while a load is pending and
 * tells the current answer from an outdated one. The load and long press callbacks hold the page
 * weakly and do nothing once it is gone. A long press leads to an action sheet, whose answer comes
 * back through clickedButtonAtIndex() and starts the save.
 */
#include "media/PickerPhotoPage.h"

#include "base/Log.h"
#include "media/PhotoLibrary.h"
#include "media/PickerPhotoPageDelegate.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

namespace media {

namespace {

constexpr double kToldSeconds = 1.5;

// A text over the key window for a moment.
void tellBriefly(const std::string& text) {
  auto window = ui::Application::shared().keyWindow();
  if (!window) return;
  auto hud = ui::ProgressHUD::showHUDAddedTo(window, true);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(text);
  // Each call adds a new HUD, so a hidden one has to leave the window or they would pile up there.
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kToldSeconds);
}

}  // namespace

std::shared_ptr<PickerPhotoPage> PickerPhotoPage::create(ui::Rect frame) {
  return std::make_shared<PickerPhotoPage>(frame);
}

PickerPhotoPage::PickerPhotoPage(ui::Rect frame) : ZoomingImagePage(frame) {
  // The base class calls this only while the page is alive.
  setSingleTapAction([this] { tapped(); });
}

// A callback that still arrives after this finds its weak pointer expired.
PickerPhotoPage::~PickerPhotoPage() { ui::RemoteImage::cancel(handle_); }

void PickerPhotoPage::setPhoto(PickerPhoto photo) {
  ui::RemoteImage::cancel(handle_);
  // Cleared before the early returns below, so a photo with its picture at hand, or with no
  // address, does not count as loading.
  handle_ = 0;
  photo_ = std::move(photo);
  if (photo_.image) {
    setImage(photo_.image);
    return;
  }
  setImage(photo_.thumbnail);
  if (photo_.url.empty()) return;
  std::weak_ptr<View> weak = weak_from_this();
  // The callback has to know its own handle, which load() returns only after the callback has been
  // made; both therefore share this cell, filled in afterwards.
  auto handle = std::make_shared<ui::RemoteImage::Handle>(0);
  // Decoded for the page's width: a camera photo need not be decoded whole for it.
  *handle = ui::RemoteImage::load(photo_.url, {bounds().width(), 0}, [weak, handle](std::shared_ptr<const ui::Image> image) {
    auto self = std::static_pointer_cast<PickerPhotoPage>(weak.lock());
    // A later setPhoto() has changed handle_, so an answer already on its way cannot replace the
    // newer photo.
    if (!self || self->handle_ != *handle) return;
    // Cleared whether or not a picture came: a failed load also ends isLoading(), and the
    // thumbnail stays up.
    self->handle_ = 0;
    if (image) {
      self->photo_.image = image;
      self->setImage(std::move(image));
    }
  });
  handle_ = *handle;
}

void PickerPhotoPage::tapped() {
  if (tapHandler_) {
    tapHandler_(*this);
    return;
  }
  if (auto delegate = delegate_.lock()) delegate->photoPageDidTap(*this);
}

void PickerPhotoPage::installLongPress() {
  // Both move hooks call this, but one recognizer is enough. Without a shared_ptr owning the page,
  // as during construction, there is nothing to hold weakly, so the work is left to a later hook.
  if (longPress_ || weak_from_this().expired()) return;
  longPress_ = ui::LongPressGestureRecognizer::create();
  std::weak_ptr<View> weak = weak_from_this();
  longPress_->addAction([weak](ui::GestureRecognizer& recognizer) {
    auto self = std::static_pointer_cast<PickerPhotoPage>(weak.lock());
    // One press passes through several states; acting on Began alone gives one sheet a press.
    if (self && recognizer.state() == ui::GestureRecognizer::State::Began) self->offerSaving();
  });
  addGestureRecognizer(longPress_);
}

void PickerPhotoPage::didMoveToSuperview() {
  ZoomingImagePage::didMoveToSuperview();
  installLongPress();
}

void PickerPhotoPage::didMoveToWindow() {
  ZoomingImagePage::didMoveToWindow();
  installLongPress();
}

void PickerPhotoPage::offerSaving() {
  // Shares ownership with the page while pointing at its ActionSheetDelegate base, so no second
  // owner count is made for the same object.
  std::shared_ptr<ui::ActionSheetDelegate> self(shared_from_this(), this);
  auto sheet = ui::ActionSheet::create(kSheetTitle, self, kCancelTitle, "", {kSaveTitle});
  sheet->showInView(shared_from_this());
}

void PickerPhotoPage::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  auto picture = image();
  if (!picture || picture->isEmpty()) return;
  // The callback captures nothing of the page, so the user hears the outcome even if the page has
  // closed meanwhile.
  PhotoLibrary::shared()->saveImage(picture, [](std::optional<Error> error) {
    // A refusal is the user's own choice, told with where to undo it; a failed write is a fault.
    const bool refused = error && error->code == PhotoLibrary::kErrorAccessDenied;
    if (error && !refused) base::logError() << "Saving a picture to the album failed: " << error->description;
    tellBriefly(!error ? kSavedText : refused ? kSaveRefusedText : kSaveFailedText);
  });
}

}  // namespace media
