#include "Clinic/OrderColumnTableView.h"

#include "Clinic/CallDoctorListModel.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/ReservationPlusListModel.h"
#include "Tool/NoDataView.h"
#include "Tool/PagedTableView.h"
#include "Tool/ScreenMessage.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

template <typename Order>
OrderColumnTableView<Order>::OrderColumnTableView(ui::Rect frame, std::string state, Rules rules)
    : ui::TableView(frame), state_(std::move(state)), rules_(rules) {
  setBackgroundColor(ui::Color::clearColor());
  setSeparatorStyle(SeparatorStyle::None);
}

template <typename Order>
void OrderColumnTableView<Order>::setUp(const std::shared_ptr<OrderColumnTableView>& list) {
  list->noDataView_ = PagedTableView::setUp(list, &OrderColumnTableView::beginRefresh, &OrderColumnTableView::loadMore);
}

template <typename Order>
void OrderColumnTableView<Order>::getHomeColumnAllData(const std::string& state) {
  state_ = state;
  send(Load::First);
}

template <typename Order>
void OrderColumnTableView<Order>::tableHeaderBeginRefresh() {
  if (auto header = refreshHeader()) header->beginRefreshing();
}

template <typename Order>
void OrderColumnTableView<Order>::beginRefresh() {
  send(Load::Refresh);
}

template <typename Order>
void OrderColumnTableView<Order>::loadMore() {
  send(Load::More);
}

template <typename Order>
void OrderColumnTableView<Order>::send(Load load) {
  if (load != Load::More) ++generation_;
  const std::uint64_t generation = generation_;
  const int page = load == Load::More ? static_cast<int>(orders_.size()) / ClinicApi::kOrderPageSize + 1 : 1;
  std::weak_ptr<OrderColumnTableView> weak = weakSelf<OrderColumnTableView>();
  request(page, [weak, load, generation](const ApiAnswer<Page>& answer) {
    auto list = weak.lock();
    if (!list) return;
    // Rows loaded since replaced the ones this next page would follow: it is dropped, and only
    // its footer stops.
    if (load == Load::More && generation != list->generation_) {
      if (auto footer = list->refreshFooter()) footer->endRefreshing();
      return;
    }
    list->received(load, answer);
  });
}

template <typename Order>
void OrderColumnTableView<Order>::received(Load load, const ApiAnswer<Page>& answer) {
  auto header = refreshHeader();
  auto footer = refreshFooter();
  const auto stopAnimation = [&] {
    if (load == Load::Refresh && header) header->endRefreshing();
    if (load == Load::More && footer) footer->endRefreshing();
  };
  if (!answer.isAccepted()) {
    if (answer.isFailed())
      ScreenMessage::showNetworkFailure();
    else if (!answer.text().empty() || rules_.alertsEmptyRefusal)
      ScreenMessage::showMessage(answer.text());
    return stopAnimation();
  }
  const Page& page = answer.value();
  // A first page replaces what a refresh sent meanwhile may have brought.
  if (load != Load::More) orders_.clear();
  orders_.insert(orders_.end(), page.orders.begin(), page.orders.end());
  if (footer) footer->setHidden(static_cast<std::int64_t>(orders_.size()) >= page.total);
  reloadData();
  if (load != Load::More || rules_.nextPageTouchesEmptyView) applyNoDataRule();
  stopAnimation();
}

template <typename Order>
void OrderColumnTableView<Order>::applyNoDataRule() {
  if (orders_.empty()) {
    bringSubviewToFront(noDataView_);
    noDataView_->setHidden(false);
  } else {
    noDataView_->setHidden(true);
  }
}

template <typename Order>
int OrderColumnTableView<Order>::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(orders_.size());
}

template class OrderColumnTableView<ReservationPlusListModel>;
template class OrderColumnTableView<CallDoctorListModel>;
