#include "Clinic/ReservationPlusTableView.h"

#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusInfoEditViewController.h"
#include "Clinic/ReservationPlusInfoViewController.h"
#include "Clinic/ReservationPlusTableViewCell.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/NoDataView.h"
#include "Tool/PagedTableView.h"
#include "Tool/ScreenMessage.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace {

constexpr int kWaiting = 1;
constexpr int kAccepted = 2;

}  // namespace

std::shared_ptr<ReservationPlusTableView> ReservationPlusTableView::create(ui::Rect frame, std::string state) {
  auto list = std::make_shared<ReservationPlusTableView>(frame, std::move(state));
  PagedTableView::refreshOn(list, ClinicKeys::kReloadReservation, &ReservationPlusTableView::beginRefresh);
  list->noDataView_ =
      PagedTableView::setUp(list, &ReservationPlusTableView::beginRefresh, &ReservationPlusTableView::loadMore);
  return list;
}

ReservationPlusTableView::ReservationPlusTableView(ui::Rect frame, std::string state)
    : ui::TableView(frame), state_(std::move(state)) {
  setBackgroundColor(ui::Color::clearColor());
  setSeparatorStyle(SeparatorStyle::None);
}

void ReservationPlusTableView::getHomeColumnAllData(const std::string& state) {
  state_ = state;
  send(Load::First);
}

void ReservationPlusTableView::tableHeaderBeginRefresh() {
  if (auto header = refreshHeader()) header->beginRefreshing();
}

void ReservationPlusTableView::beginRefresh() { send(Load::Refresh); }

void ReservationPlusTableView::loadMore() { send(Load::More); }

void ReservationPlusTableView::send(Load load) {
  if (load != Load::More) ++generation_;
  const std::uint64_t generation = generation_;
  const int page = load == Load::More ? static_cast<int>(reservationPlusArr_.size()) / ClinicApi::kOrderPageSize + 1 : 1;
  std::weak_ptr<ReservationPlusTableView> weak = weakSelf<ReservationPlusTableView>();
  ClinicApi::orderList(state_, page, [weak, load, generation](const ApiAnswer<ClinicApi::OrderPage>& answer) {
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

void ReservationPlusTableView::received(Load load, const ApiAnswer<ClinicApi::OrderPage>& answer) {
  auto header = refreshHeader();
  auto footer = refreshFooter();
  const auto stopAnimation = [&] {
    if (load == Load::Refresh && header) header->endRefreshing();
    if (load == Load::More && footer) footer->endRefreshing();
  };
  if (!answer.isAccepted()) {
    if (answer.isFailed())
      ScreenMessage::showNetworkFailure();
    else if (!answer.text().empty())
      ScreenMessage::showMessage(answer.text());
    return stopAnimation();
  }
  const ClinicApi::OrderPage& page = answer.value();
  // A first page replaces what a refresh sent meanwhile may have brought.
  if (load != Load::More) reservationPlusArr_.clear();
  reservationPlusArr_.insert(reservationPlusArr_.end(), page.orders.begin(), page.orders.end());
  // After the first page the reply's rows are what the list holds; after a next page, all of them.
  const auto held = static_cast<std::int64_t>(load == Load::More ? reservationPlusArr_.size() : page.orders.size());
  if (footer) footer->setHidden(held >= page.total);
  reloadData();
  applyNoDataRule();
  stopAnimation();
}

void ReservationPlusTableView::applyNoDataRule() {
  if (reservationPlusArr_.empty()) {
    bringSubviewToFront(noDataView_);
    noDataView_->setHidden(false);
  } else {
    noDataView_->setHidden(true);
  }
}

int ReservationPlusTableView::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(reservationPlusArr_.size());
}

std::shared_ptr<ui::TableViewCell> ReservationPlusTableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ReservationPlusTableViewCell>(
      tableView.dequeueReusableCell(ReservationPlusTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<ReservationPlusTableViewCell>();
  cell->loadData(reservationPlusArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> ReservationPlusTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ReservationPlusTableViewCell::kHeight;
}

void ReservationPlusTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  if (!screen) return;
  const ReservationPlusListModel& order = reservationPlusArr_.at(static_cast<std::size_t>(path.row));
  const int state = ClinicServiceState::number(base::Value(state_));
  const bool actionPage =
      state == kWaiting || (state == kAccepted && order.stateImageUrl == ClinicTexts::Orders::kReceived);
  std::shared_ptr<ReservationOrderPage> detail;
  if (actionPage)
    detail = AllocDeallocViewController::create<ReservationPlusInfoEditViewController>();
  else
    detail = AllocDeallocViewController::create<ReservationPlusInfoViewController>();
  detail->setModel(order);
  if (auto navigation = screen->navigationController()) navigation->pushViewController(detail, true);
}
