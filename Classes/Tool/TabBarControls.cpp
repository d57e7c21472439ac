#include "Tool/TabBarControls.h"

#include <memory>

#include "ui/Control.h"
#include "ui/TabBar.h"

void TabBarControls::removeSystemButtons(ui::TabBar& bar) {
  const auto subviews = bar.subviews();
  for (const auto& subview : subviews)
    if (std::dynamic_pointer_cast<ui::Control>(subview)) subview->removeFromSuperview();
}
