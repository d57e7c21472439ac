#pragma once
// The system's button for one tab bar item: picture over title, badge in the corner.
// Screens that draw their own tab buttons remove these from the bar.

#include <memory>

#include "ui/Control.h"

namespace ui {

class TabBarItem;

class TabBarButton : public Control {
 public:
  explicit TabBarButton(std::shared_ptr<TabBarItem> item);
  const std::shared_ptr<TabBarItem>& item() const { return item_; }
  void inspect(InspectorLine& line) const override;

 private:
  std::shared_ptr<TabBarItem> item_;
};

}  // namespace ui
