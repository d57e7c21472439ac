/*
 * Places the refresh strip above the content's origin and measures pulls from the top edge. While
 * the base class has it refreshing, the top inset is larger by the strip's height, and that share
 * is left out of the pull distance.
 */
#include "ui/RefreshHeader.h"

#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshHeader> RefreshHeader::create(std::function<void()> action) {
  auto header = std::make_shared<RefreshHeader>();
  header->setRefreshingAction(std::move(action));
  return header;
}

RefreshHeader::RefreshHeader() : RefreshView(kHeight, "下拉刷新", "松开立即刷新", "正在刷新…", "") {}

void RefreshHeader::place(ScrollView& scrollView) {
  double width = scrollView.bounds().width();
  setFrame({0, -kHeight, width, kHeight});
  stateLabel()->setFrame({0, 0, width, kHeight});
}

double RefreshHeader::pulledDistance(const ScrollView& scrollView) const {
  // With an inset of 64, offset -118 gives 54, the full strip; while refreshing the inset is 118
  // and the result is the same.
  double top = scrollView.contentInset().top - (isRefreshing() ? kHeight : 0);
  return -scrollView.contentOffset().y - top;
}

void RefreshHeader::holdInView(ScrollView& scrollView, bool on) {
  EdgeInsets insets = scrollView.contentInset();
  insets.top += on ? kHeight : -kHeight;
  scrollView.setContentInset(insets);
  Point offset = scrollView.contentOffset();
  // During a drag the offset is left to the finger; otherwise the list moves to show the strip.
  if (on && !scrollView.isDragging()) {
    scrollView.setContentOffset({offset.x, -insets.top});
  } else if (!on && offset.y < -insets.top) {
    scrollView.setContentOffset({offset.x, -insets.top});
  }
}

}  // namespace ui
