#pragma once
// The pull-up load-more footer: stands below a scroll view's content (or at the bottom of
// the view when the content is shorter); dragging the content up past it and letting go
// starts loading. After the last page it can say there is no more data and refuse to start.

#include "ui/RefreshView.h"

namespace ui {

class RefreshFooter : public RefreshView {
 public:
  static constexpr double kHeight = 44;

  static std::shared_ptr<RefreshFooter> create(std::function<void()> action = {});
  template <typename T>
  static std::shared_ptr<RefreshFooter> create(const std::shared_ptr<T>& target, void (T::*method)()) {
    auto footer = create();
    footer->setRefreshingTarget(target, method);
    return footer;
  }
  RefreshFooter();

  // Ends refreshing and shows that nothing more will come; pulls are refused until reset.
  void endRefreshingWithNoMoreData();
  void resetNoMoreData();

  Edge pullEdge() const override { return Edge::Bottom; }

 protected:
  void place(ScrollView& scrollView) override;
  double pulledDistance(const ScrollView& scrollView) const override;
  void holdInView(ScrollView& scrollView, bool on) override;
  Point dragFor(double distance) const override { return {0, -distance}; }

 private:
  // The top of the footer in content coordinates.
  double top(const ScrollView& scrollView) const;
};

}  // namespace ui
