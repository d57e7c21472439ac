/*
 * Turns an item into the view a bar shows. The button is made on the first call of view and then
 * kept; before that the setters only store their values, and afterwards refreshButton copies them
 * over. A custom view takes precedence.
 */
#include "ui/BarButtonItem.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::string title, Style style) {
  auto item = std::make_shared<BarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::shared_ptr<const Image> image, Style style) {
  auto item = std::make_shared<BarButtonItem>();
  item->image_ = std::move(image);
  item->style_ = style;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view) {
  auto item = std::make_shared<BarButtonItem>();
  item->customView_ = std::move(view);
  return item;
}

void BarButtonItem::sendAction() {
  if (!enabled_) return;
  // An action may drop the item's last owner, so this reference keeps it alive until send returns.
  auto keep = shared_from_this();
  actions_.send(*this);
}

void BarButtonItem::setTitle(std::string title) {
  title_ = std::move(title);
  refreshButton();
}

void BarButtonItem::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  refreshButton();
}

void BarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (customView_) {
    // A custom view that isn't a control only leaves the flag for sendAction to check.
    if (auto control = std::dynamic_pointer_cast<Control>(customView_)) control->setEnabled(enabled);
  }
  refreshButton();
}

void BarButtonItem::refreshButton() {
  if (!button_) return;
  button_->setTitle(title_.empty() ? std::nullopt : std::optional<std::string>(title_));
  button_->setImage(image_);
  button_->setEnabled(enabled_);
  button_->sizeToFit();
}

std::shared_ptr<View> BarButtonItem::view() {
  if (customView_) return customView_;
  if (!button_) {
    button_ = Button::create(Button::Type::System);
    button_->titleLabel()->setFont(style_ == Style::Done ? Font::boldSystemFont(17) : Font::systemFont(17));
    // The item owns the button and the button owns this action, so a strong capture would be a
    // cycle that keeps both alive.
    std::weak_ptr<BarButtonItem> weak = weak_from_this();
    button_->addAction(
        [weak](Control&) {
          if (auto item = weak.lock()) item->sendAction();
        },
        Control::TouchUpInside);
    refreshButton();
  }
  return button_;
}

}  // namespace ui
