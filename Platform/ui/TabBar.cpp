/*
 * Turns a list of items into equal buttons and keeps one selected item marked among them. A tap
 * selects first and then tells the delegate, while selecting in code tells nobody. The bar refers
 * to its buttons weakly, so one that a screen has removed can go away, and each use checks for
 * that.
 */
#include "ui/TabBar.h"

#include <algorithm>

#include "ui/InspectorLine.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarDelegate.h"
#include "ui/TabBarItem.h"

namespace ui {

std::shared_ptr<TabBar> TabBar::create(Rect frame) { return std::make_shared<TabBar>(frame); }

TabBar::TabBar(Rect frame) : View(frame) {}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool) {
  for (auto& weak : buttons_)
    if (auto button = weak.lock()) button->removeFromSuperview();
  buttons_.clear();
  // Items that leave must not go on reporting to this bar; those in the new list are linked again
  // below.
  for (auto& item : items_) item->bar_.reset();
  items_ = std::move(items);
  auto self = std::static_pointer_cast<TabBar>(weak_from_this().lock());
  for (auto& item : items_) {
    item->bar_ = self;
    auto button = std::make_shared<TabBarButton>(item);
    button->addTarget(self, &TabBar::buttonTouched, Control::TouchUpInside);
    buttons_.push_back(button);
    addSubview(button);
  }
  // The selection survives a new list only if its item is in it.
  if (auto selected = selected_.lock();
      selected && std::find(items_.begin(), items_.end(), selected) == items_.end())
    selected_.reset();
  refreshSelection();
  setNeedsLayout();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item) {
  selected_ = item;
  refreshSelection();
}

void TabBar::refreshSelection() {
  auto selected = selected_.lock();
  for (auto& weak : buttons_)
    if (auto button = weak.lock()) button->setSelected(button->item() == selected);
}

void TabBar::itemChanged(TabBarItem& item) {
  // Only the enabled state is copied to the button, which reads the rest from the item itself.
  for (auto& weak : buttons_)
    if (auto button = weak.lock(); button && button->item().get() == &item) button->setEnabled(item.isEnabled());
}

void TabBar::buttonTouched(TabBarButton& button) {
  auto item = button.item();
  selected_ = item;
  refreshSelection();
  if (auto delegate = delegate_.lock()) delegate->didSelectItem(*this, *item);
}

void TabBar::layoutSubviews() {
  std::vector<std::shared_ptr<TabBarButton>> live;
  for (auto& weak : buttons_)
    if (auto button = weak.lock(); button && button->superview().get() == this) live.push_back(button);
  if (live.empty()) return;
  // Only buttons still in the bar share the width: four in 320 points get 80 each, and removing
  // one widens the others to about 107, without a gap.
  double width = bounds().width() / live.size();
  for (std::size_t i = 0; i < live.size(); ++i) live[i]->setFrame({i * width, 0, width, bounds().height()});
}

void TabBar::inspect(InspectorLine& line) const { line.image("background", backgroundImage_); }

}  // namespace ui
