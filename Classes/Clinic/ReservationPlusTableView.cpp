/*
 * Shows one column of orders and opens the right detail page on a tap. The base class holds the
 * orders and asks for pages through request, which passes on the column's state; that same state,
 * together with an order's picture, decides between the page with decision buttons and the
 * read-only one.
 */
#include "Clinic/ReservationPlusTableView.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusInfoEditViewController.h"
#include "Clinic/ReservationPlusInfoViewController.h"
#include "Clinic/ReservationPlusTableViewCell.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/PagedTableView.h"
#include "ui/NavigationController.h"

namespace {

constexpr int kWaiting = 1;
constexpr int kAccepted = 2;

}  // namespace

// Lists have to be made here and not with the constructor alone, which neither listens for the
// reload notification nor runs setUp. Both steps need the shared pointer, which does not exist
// while the constructor runs.
std::shared_ptr<ReservationPlusTableView> ReservationPlusTableView::create(ui::Rect frame, std::string state) {
  auto list = std::make_shared<ReservationPlusTableView>(frame, std::move(state));
  using Column = OrderColumnTableView<ReservationPlusListModel>;
  PagedTableView::refreshOn<Column>(list, ClinicKeys::kReloadReservation, &Column::beginRefresh);
  setUp(list);
  return list;
}

ReservationPlusTableView::ReservationPlusTableView(ui::Rect frame, std::string state)
    : OrderColumnTableView(frame, std::move(state), {}) {}

void ReservationPlusTableView::request(int page, ApiDone<Page> done) {
  ClinicApi::orderList(state(), page, std::move(done));
}

std::shared_ptr<ui::TableViewCell> ReservationPlusTableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ReservationPlusTableViewCell>(
      tableView.dequeueReusableCell(ReservationPlusTableViewCell::kReuseIdentifier));
  // The cast gives null when there is no cell to reuse, and a new one is made. loadData then
  // overwrites every label and the picture, so a reused cell keeps nothing of its former order.
  if (!cell) cell = std::make_shared<ReservationPlusTableViewCell>();
  cell->loadData(orders().at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> ReservationPlusTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ReservationPlusTableViewCell::kHeight;
}

void ReservationPlusTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  // The list is a view and needs its screen to reach the navigation; without one the tap only
  // clears the selection.
  if (!screen) return;
  const ReservationPlusListModel& order = orders().at(static_cast<std::size_t>(path.row));
  const int number = ClinicServiceState::number(base::Value(state()));
  // State 1 always opens the decision page. State 2 does so only for the kReceived picture, that
  // is, once the patient has confirmed; an accepted order still showing kWaitAudit opens
  // read-only, as does any other state.
  const bool actionPage =
      number == kWaiting || (number == kAccepted && order.stateImageUrl == ClinicTexts::Orders::kReceived);
  std::shared_ptr<ReservationOrderPage> detail;
  if (actionPage)
    detail = AllocDeallocViewController::create<ReservationPlusInfoEditViewController>();
  else
    detail = AllocDeallocViewController::create<ReservationPlusInfoViewController>();
  // The model goes in before the push because the decision page reads it in viewDidLoad to choose
  // its captions.
  detail->setModel(order);
  if (auto navigation = screen->navigationController()) navigation->pushViewController(detail, true);
}
