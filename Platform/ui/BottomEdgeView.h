#pragma once
// A view that keeps its distance from its superview's bottom edge when the superview
// changes height (the phone's flexible top margin): a line along a row's bottom stays
// there however tall the table makes the row.

#include <memory>

#include "ui/View.h"

namespace ui {

class BottomEdgeView : public View {
 public:
  static std::shared_ptr<BottomEdgeView> create(Rect frame = {});
  explicit BottomEdgeView(Rect frame = {}) : View(frame) {}
};

}  // namespace ui
