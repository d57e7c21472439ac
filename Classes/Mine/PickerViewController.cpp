/*
 * Puts a lock around the save() of a derived picker: saveAction() disables the buttons and calls
 * it, and endSaving() releases them. A choice refused on the spot reaches endSaving() through
 * refuse(), and one sent to the server through the answer block of saveProfile(), which then shows
 * the failure or runs the caller's `saved` block. A derived class calls addSaveButton() to put the
 * button that starts this on the bar.
 */
#include "Mine/PickerViewController.h"

#include <utility>

#include "Mine/MineTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Dispatch.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace pickerTexts = MineTexts::Picker;

}  // namespace

void PickerViewController::saveAction() {
  setButtonsEnabled(false);
  save();
}

// Gives null as well when the left item has no custom view or one that is not a button, so the
// result must be checked.
std::shared_ptr<ui::Button> PickerViewController::btnBack() {
  auto item = navigationItem()->leftBarButtonItem();
  return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
}

void PickerViewController::addSaveButton() {
  auto self = selfAs<PickerViewController>();
  saveButton_ = UIBarButtonItemZV::buttonWithNorImage(kSaveImage, "", self, &PickerViewController::saveAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));
}

void PickerViewController::endSaving() { setButtonsEnabled(true); }

void PickerViewController::refuse(const std::string& prompt) {
  showPrompt(prompt);
  endSaving();
}

void PickerViewController::showPrompt(const std::string& prompt) {
  HudHelper::showError(prompt);
  hideMessageAfter(kPromptSeconds);
}

// Accepted shows nothing, which lets a caller pass in an answer without testing it first.
void PickerViewController::showNotSaved(const ApiAnswer<std::monostate>& answer) {
  switch (answer.kind()) {
    case ApiAnswer<std::monostate>::Kind::Accepted:
      break;
    case ApiAnswer<std::monostate>::Kind::Refused:
      HudHelper::showMessage(pickerTexts::kRefusedText);
      hideMessageAfter(kPromptSeconds);
      break;
    case ApiAnswer<std::monostate>::Kind::Failed:
      HudHelper::showError(pickerTexts::kNetworkFailureText);
      hideMessageAfter(kNetworkFailureSeconds);
      break;
  }
}

void PickerViewController::saveProfile(const base::Value& fields, MineApi::UpdateBlock update,
                                       std::function<void()> saved) {
  addLoading();
  // If the page is gone when the answer comes, neither a message nor `saved` follows, even though
  // the server may have taken the edit.
  std::weak_ptr<PickerViewController> weak = weakSelf<PickerViewController>();
  MineApi::editInfo(fields, std::move(update),
                    [weak, saved = std::move(saved)](const ApiAnswer<std::monostate>& answer) {
                      auto self = weak.lock();
                      if (!self) return;
                      self->removeLoading();
                      // The buttons are released before the outcome is handled, so `saved` is free
                      // to pop the page and a failure leaves it ready for another try.
                      self->endSaving();
                      if (!answer.isAccepted())
                        showNotSaved(answer);
                      else if (saved)
                        saved();
                    });
}

void PickerViewController::popSelf() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PickerViewController::hideMessageAfter(double seconds) {
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}

// Works before addSaveButton() has run, and leaves the back arrow alone unless the picker asked
// for it to be locked.
void PickerViewController::setButtonsEnabled(bool enabled) {
  if (saveButton_) saveButton_->setEnabled(enabled);
  if (!lockBack_) return;
  if (auto back = btnBack()) back->setEnabled(enabled);
}
