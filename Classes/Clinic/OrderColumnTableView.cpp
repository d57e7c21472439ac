/*
 * Shows a paged list of orders of one state and keeps it in step with the server. The first load,
 * a pulled refresh and the next page all go through send, which takes a request from paging_ and
 * passes an answer it still accepts to received. There the rows are merged by order id, and the
 * table, footer and empty view are brought up to date.
 */
#include "Clinic/OrderColumnTableView.h"

#include "Clinic/CallDoctorListModel.h"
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

// Takes the finished list as a shared pointer, which a constructor could not supply. It must run
// before any answer arrives, because applyNoDataRule uses noDataView_ unchecked.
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
  // Asking for more continues the paging; a first load and a refresh both start again from the
  // first page.
  const ListPaging::Request sent = load == Load::More ? paging_.next() : paging_.first();
  std::weak_ptr<OrderColumnTableView> weak = weakSelf<OrderColumnTableView>();
  request(sent.page, [weak, load, sent](const ApiAnswer<Page>& answer) {
    auto list = weak.lock();
    if (!list) return;
    // A dropped answer only stops its own header or footer.
    if (!list->paging_.arrived(sent)) return list->stopAnimation(load);
    list->received(load, sent, answer);
  });
}

template <typename Order>
void OrderColumnTableView<Order>::received(Load load, const ListPaging::Request& request,
                                           const ApiAnswer<Page>& answer) {
  if (rules_.alertsEmptyRefusal ? ScreenMessage::showNotAccepted(answer) : ScreenMessage::showNotAcceptedQuietly(answer))
    return stopAnimation(load);
  const Page& page = answer.value();
  // Must be read before the merge changes orders_. With 20 rows held and 10 new ones appended,
  // kept is 20 and the size afterwards 30; a replacing answer keeps 0.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : orders_.size();
  paging_.takeOfTotalById(request, orders_, page.rows, page.total,
                          [this](const Order& order) { return orderId(order); });
  paging_.showFooter(refreshFooter().get());
  ListPaging::showRows(*this, 0, kept, orders_.size());
  if (load != Load::More || rules_.nextPageTouchesEmptyView) applyNoDataRule();
  stopAnimation(load);
}

// A first load matches neither condition, having started neither animation.
template <typename Order>
void OrderColumnTableView<Order>::stopAnimation(Load load) {
  if (auto header = refreshHeader(); load == Load::Refresh && header) header->endRefreshing();
  if (auto footer = refreshFooter(); load == Load::More && footer) footer->endRefreshing();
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

// The member bodies live in this source file, so each order type in use has to be instantiated
// here; another type would fail at link time.
template class OrderColumnTableView<ReservationPlusListModel>;
template class OrderColumnTableView<CallDoctorListModel>;
