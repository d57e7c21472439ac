/*
 * Supplies the phone-order part of a paged list: it asks ClinicApi for one page of a state's
 * orders, draws the orders held by the base class as cells, and opens an order's page on a tap. A
 * row number is used as the index into orders() both when drawing and when tapping, so the two
 * agree only while the table shows the current orders.
 */
#include "Clinic/CallDoctorTableView.h"

#include "Clinic/CallDoctorInfoViewController.h"
#include "Clinic/CallDoctorTableViewCell.h"
#include "Clinic/ClinicApi.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CommonTool.h"
#include "ui/NavigationController.h"

// Lists are to be made here, not by the constructor alone: setUp takes the finished shared
// pointer, which does not exist while the constructor runs.
std::shared_ptr<CallDoctorTableView> CallDoctorTableView::create(ui::Rect frame, std::string state) {
  auto list = std::make_shared<CallDoctorTableView>(frame, std::move(state));
  setUp(list);
  return list;
}

CallDoctorTableView::CallDoctorTableView(ui::Rect frame, std::string state)
    : OrderColumnTableView(frame, std::move(state), {.alertsEmptyRefusal = true, .nextPageTouchesEmptyView = false}) {}

void CallDoctorTableView::request(int page, ApiDone<Page> done) {
  ClinicApi::phoneOrderList(state(), page, std::move(done));
}

std::shared_ptr<ui::TableViewCell> CallDoctorTableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<CallDoctorTableViewCell>(
      tableView.dequeueReusableCell(CallDoctorTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<CallDoctorTableViewCell>();
  cell->loadData(orders().at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> CallDoctorTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return CallDoctorTableViewCell::kHeight;
}

void CallDoctorTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  // Without an enclosing screen the tap does no more than deselect the row.
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  if (!screen) return;
  auto detail = AllocDeallocViewController::create<CallDoctorInfoViewController>();
  // Set before the push, so the page knows its order when it is shown.
  detail->setOrder_id(orders().at(static_cast<std::size_t>(path.row)).orderId);
  if (auto navigation = screen->navigationController()) navigation->pushViewController(detail, true);
}
