/*
 * Builds a sheet's button list, stands the sheet on a window and tells the delegate as it goes
 * away. cancelIndex_ and destructiveIndex_ are positions in buttons_ and have to follow each
 * insertion. A press and a dismissal in code both end in close(), and window_ doubles as the
 * visible flag: showInView() sets it and close() clears it.
 */
#include "ui/ActionSheet.h"

#include "base/Log.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<ActionSheet> ActionSheet::create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::string cancelButtonTitle, std::string destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
  auto sheet = std::make_shared<ActionSheet>();
  sheet->title_ = std::move(title);
  sheet->delegate_ = std::move(delegate);
  if (!destructiveButtonTitle.empty()) {
    sheet->buttons_.push_back(destructiveButtonTitle);
    sheet->destructiveIndex_ = 0;
  }
  for (auto& other : otherButtonTitles) sheet->buttons_.push_back(other);
  if (!cancelButtonTitle.empty()) {
    sheet->buttons_.push_back(cancelButtonTitle);
    // Taken after the push, so cancel has the last index: a destructive button, two others and
    // cancel give 0, 1 and 2, then 3.
    sheet->cancelIndex_ = sheet->numberOfButtons() - 1;
  }
  return sheet;
}

int ActionSheet::addButtonWithTitle(const std::string& title) {
  if (cancelIndex_ >= 0) {
    // The new button takes the cancel button's place and pushes it one down: with cancel at 2, the
    // title lands at 2, 2 is returned and cancel becomes 3. The destructive button, at 0 ahead of
    // cancel, does not move.
    buttons_.insert(buttons_.begin() + cancelIndex_, title);
    return cancelIndex_++;
  }
  buttons_.push_back(title);
  return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[index] : "";
}

int ActionSheet::firstOtherButtonIndex() const {
  for (int i = 0; i < numberOfButtons(); ++i)
    if (i != cancelIndex_ && i != destructiveIndex_) return i;
  return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
  if (isVisible()) return;
  auto window = view ? view->window() : nullptr;
  if (!window) window = Application::shared().keyWindow();
  if (!window) {
    base::logWarning() << "ui: sheet \"" << title_ << "\" not shown: no window";
    return;
  }
  window_ = window;
  window->addSheet(std::static_pointer_cast<ActionSheet>(shared_from_this()));
}

void ActionSheet::pressButton(int index) {
  if (!isVisible() || index < 0 || index >= numberOfButtons()) return;
  close(index, true);
}

bool ActionSheet::pressButton(const std::string& title) {
  for (int i = 0; i < numberOfButtons(); ++i)
    if (buttons_[i] == title) {
      pressButton(i);
      return true;
    }
  return false;
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
  if (!isVisible()) return;
  close(index, false);
}

void ActionSheet::close(int index, bool clicked) {
  // The window may hold the last owning reference, so this one keeps the sheet alive until
  // did-dismiss has been told.
  auto keep = std::static_pointer_cast<ActionSheet>(shared_from_this());
  auto delegate = delegate_.lock();
  if (clicked && delegate) delegate->clickedButtonAtIndex(*this, index);
  if (delegate) delegate->willDismissWithButtonIndex(*this, index);
  if (auto window = window_.lock()) window->removeSheet(this);
  window_.reset();
  if (delegate) delegate->didDismissWithButtonIndex(*this, index);
}

}  // namespace ui
