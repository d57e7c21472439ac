/*
 * Holds a number and a weak link to the view that reads it; a changed number marks that view for
 * layout, or is just stored once the view is gone.
 */
#include "ui/LayoutConstraint.h"

#include "ui/View.h"

namespace ui {

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const std::shared_ptr<View>& owner, double constant) {
  auto constraint = std::make_shared<LayoutConstraint>();
  constraint->owner_ = owner;
  constraint->constant_ = constant;
  return constraint;
}

void LayoutConstraint::setConstant(double constant) {
  if (constant == constant_) return;
  constant_ = constant;
  if (auto owner = owner_.lock()) owner->setNeedsLayout();
}

}  // namespace ui
