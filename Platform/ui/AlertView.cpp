/*
 * Builds an alert, stands it on a window and reports how it goes away. Text typed through
 * insertText() and replaceText() lands in inputs_, whose length the style sets. Presses and
 * dismissals in code meet in close(), which tells the delegate and the block in a fixed order;
 * window_ is set from show() until then and serves as the visible flag.
 */
#include "ui/AlertView.h"

#include "base/Log.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Application.h"
#include "ui/ShownText.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate, std::string cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
  auto alert = std::make_shared<AlertView>();
  alert->setTitle(std::move(title));
  alert->setMessage(std::move(message));
  alert->delegate_ = std::move(delegate);
  // Added before the others so that cancel gets index 0. With an empty cancel title cancelIndex_
  // stays -1 and the others start at 0.
  if (!cancelButtonTitle.empty()) alert->cancelIndex_ = alert->addButtonWithTitle(cancelButtonTitle);
  for (auto& other : otherButtonTitles) alert->addButtonWithTitle(other);
  return alert;
}

void AlertView::setTitle(std::string title) { title_ = shownText(std::move(title)); }

void AlertView::setMessage(std::string message) { message_ = shownText(std::move(message)); }

int AlertView::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[index] : "";
}

int AlertView::firstOtherButtonIndex() const {
  for (int i = 0; i < numberOfButtons(); ++i)
    if (i != cancelIndex_) return i;
  return -1;
}

void AlertView::setAlertViewStyle(Style style) {
  style_ = style;
  switch (style) {
    case Style::Default: inputs_.clear(); break;
    case Style::SecureTextInput:
    // Resizing keeps what was typed in the inputs that remain: going from two inputs to one drops
    // the second text and leaves the first.
    case Style::PlainTextInput: inputs_.resize(1); break;
    case Style::LoginAndPasswordInput: inputs_.resize(2); break;
  }
}

std::string AlertView::textAtIndex(int index) const {
  return index >= 0 && index < numberOfTextInputs() ? inputs_[index] : "";
}

void AlertView::setTextAtIndex(int index, std::string text) {
  if (index >= 0 && index < numberOfTextInputs()) inputs_[index] = std::move(text);
}

bool AlertView::insertText(const std::string& text) {
  if (inputs_.empty()) return false;
  inputs_[0] += text;
  return true;
}

bool AlertView::replaceText(const std::string& text) {
  if (inputs_.empty()) return false;
  inputs_[0] = text;
  return true;
}

void AlertView::show() {
  if (isVisible()) return;
  auto& app = Application::shared();
  auto window = app.keyWindow();
  if (!window) {
    auto all = app.windows();
    // Without a key window the most recently made window that is still alive takes the alert.
    if (!all.empty()) window = all.back();
  }
  if (!window) {
    base::logWarning() << "ui: alert \"" << title_ << "\" not shown: the application has no window";
    return;
  }
  window_ = window;
  window->addAlert(std::static_pointer_cast<AlertView>(shared_from_this()));
}

void AlertView::pressButton(int index) {
  if (!isVisible() || index < 0 || index >= numberOfButtons()) return;
  close(index, true);
}

bool AlertView::pressButton(const std::string& title) {
  for (int i = 0; i < numberOfButtons(); ++i)
    if (buttons_[i] == title) {
      pressButton(i);
      return true;
    }
  return false;
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
  if (!isVisible()) return;
  close(index, false);
}

void AlertView::close(int index, bool clicked) {
  // Removing the alert from its window may drop the last owner; this reference lets the calls
  // below still use *this.
  auto keep = std::static_pointer_cast<AlertView>(shared_from_this());
  auto delegate = delegate_.lock();
  if (clicked && delegate) delegate->clickedButtonAtIndex(*this, index);
  // Taken out first: a block that holds its own alert must not keep it alive.
  auto block = std::move(clickedBlock_);
  // A moved-from std::function has an unspecified value, so the member is emptied explicitly. A
  // dismissal in code also drops the block, without running it, and an alert shown again needs a
  // new one.
  clickedBlock_ = nullptr;
  if (clicked && block) block(index);
  if (delegate) delegate->willDismissWithButtonIndex(*this, index);
  if (auto window = window_.lock()) window->removeAlert(this);
  // Cleared before did-dismiss, so the delegate then sees isVisible() as false, while during the
  // clicked and will-dismiss calls the window is normally still set.
  window_.reset();
  if (delegate) delegate->didDismissWithButtonIndex(*this, index);
}

}  // namespace ui
