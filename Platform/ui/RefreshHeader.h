#pragma once
// The pull-down refresh header: stands above a scroll view's content; dragging the content
// down past it and letting go starts refreshing, which keeps it in view under the top inset.

#include "ui/RefreshView.h"

namespace ui {

class RefreshHeader : public RefreshView {
 public:
  static constexpr double kHeight = 54;

  static std::shared_ptr<RefreshHeader> create(std::function<void()> action = {});
  template <typename T>
  static std::shared_ptr<RefreshHeader> create(const std::shared_ptr<T>& target, void (T::*method)()) {
    auto header = create();
    header->setRefreshingTarget(target, method);
    return header;
  }
  RefreshHeader();

  Edge pullEdge() const override { return Edge::Top; }

 protected:
  void place(ScrollView& scrollView) override;
  double pulledDistance(const ScrollView& scrollView) const override;
  void holdInView(ScrollView& scrollView, bool on) override;
  Point dragFor(double distance) const override { return {0, distance}; }
};

}  // namespace ui
