#pragma once
// A named distance that a view's layout reads (a leading offset, a height). Changing the
// constant marks the owning view for layout; its layoutSubviews applies the new value.
// There is no solver: the owner decides what the constant means.

#include <memory>

namespace ui {

class View;

class LayoutConstraint {
 public:
  static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<View>& owner, double constant = 0);

  double constant() const { return constant_; }
  void setConstant(double constant);
  std::shared_ptr<View> owner() const { return owner_.lock(); }

 private:
  std::weak_ptr<View> owner_;
  double constant_ = 0;
};

}  // namespace ui
