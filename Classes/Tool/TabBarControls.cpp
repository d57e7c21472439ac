/*
 * Takes a tab bar's direct subviews that are controls off the bar, and leaves its other views.
 */
#include "Tool/TabBarControls.h"

#include <memory>

#include "ui/Control.h"
#include "ui/TabBar.h"

void TabBarControls::removeSystemButtons(ui::TabBar& bar) {
  for (const auto& subview : bar.subviews())
    if (std::dynamic_pointer_cast<ui::Control>(subview)) subview->removeFromSuperview();
}
