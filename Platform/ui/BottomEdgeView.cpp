/*
 * Builds the view under shared ownership, with the given frame.
 */
#include "ui/BottomEdgeView.h"

namespace ui {

std::shared_ptr<BottomEdgeView> BottomEdgeView::create(Rect frame) { return std::make_shared<BottomEdgeView>(frame); }

}  // namespace ui
