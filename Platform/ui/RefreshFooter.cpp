/*
 * Places the load-more strip below the content and measures pulls from the bottom edge. The base
 * class decides when to start and end; while it refreshes, the bottom inset includes the strip's
 * own height, which the geometry here takes off again.
 */
#include "ui/RefreshFooter.h"

#include <algorithm>

#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshFooter> RefreshFooter::create(std::function<void()> action) {
  auto footer = std::make_shared<RefreshFooter>();
  footer->setRefreshingAction(std::move(action));
  return footer;
}

RefreshFooter::RefreshFooter() : RefreshView(kHeight, "上拉加载更多", "松开加载更多", "正在加载…", "没有更多数据了") {}

// Ending comes first: endRefreshing releases the held inset only from Refreshing, and it leaves
// the state Idle, which would overwrite NoMoreData.
void RefreshFooter::endRefreshingWithNoMoreData() {
  endRefreshing();
  setState(State::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
  if (state() == State::NoMoreData) setState(State::Idle);
}

double RefreshFooter::top(const ScrollView& scrollView) const {
  const EdgeInsets& insets = scrollView.contentInset();
  double bottom = insets.bottom - (isRefreshing() ? kHeight : 0);
  // Content 200 high in a 600 view with a top inset of 64 puts the strip at 536, just past the
  // visible end at rest.
  return std::max(scrollView.contentSize().height, scrollView.bounds().height() - insets.top - bottom);
}

void RefreshFooter::place(ScrollView& scrollView) {
  double width = scrollView.bounds().width();
  setFrame({0, top(scrollView), width, kHeight});
  stateLabel()->setFrame({0, 0, width, kHeight});
}

double RefreshFooter::pulledDistance(const ScrollView& scrollView) const {
  double bottom = scrollView.contentInset().bottom - (isRefreshing() ? kHeight : 0);
  // With content 1000, view 600 and no insets, offset 400 gives 0 and offset 444 gives 44, the
  // full strip.
  return scrollView.contentOffset().y + scrollView.bounds().height() - top(scrollView) - bottom;
}

void RefreshFooter::holdInView(ScrollView& scrollView, bool on) {
  EdgeInsets insets = scrollView.contentInset();
  insets.bottom += on ? kHeight : -kHeight;
  scrollView.setContentInset(insets);
  Point offset = scrollView.contentOffset();
  Point max = scrollView.maximumContentOffset();
  // The smaller inset lowers the maximum offset, so a list resting at its end is brought back
  // within range.
  if (!on && offset.y > max.y) scrollView.setContentOffset({offset.x, max.y});
}

}  // namespace ui
