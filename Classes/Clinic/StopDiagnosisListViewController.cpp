/*
 * Shows the stop-diagnosis notices as a grouped table and opens the form for adding one. Loading
 * builds the table before the first request, and each appearance sends another, so coming back
 * from the form refreshes the list. An accepted answer replaces stopList_ and reloads the table,
 * whose data source methods read straight from that vector. Requests are numbered through
 * request_, so answers arriving out of order cannot put an older list over a newer one.
 */
#include "Clinic/StopDiagnosisListViewController.h"

#include "Clinic/AddStopDiagnosisViewController.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicRowsViewController.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/StopDiagnosisTableViewCell.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace stopDiagnosisTexts = ClinicTexts::StopDiagnosis;

void StopDiagnosisListViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(stopDiagnosisTexts::kListTitle);
  auto self = selfAs<StopDiagnosisListViewController>();
  auto add = ScreenButtons::barPictureButton(stopDiagnosisTexts::kAddImage);
  add->addTarget(self, &StopDiagnosisListViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(add));
  // The grouped style goes with one section per notice: the header and footer heights below make
  // the gaps between notices.
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
  getStopList();
}

void StopDiagnosisListViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  getStopList();
}

void StopDiagnosisListViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The guard covers a layout pass that comes before viewDidLoad has made the table.
  if (tableView_) tableView_->setFrame(view()->bounds());
}

void StopDiagnosisListViewController::getStopList() {
  // Starting a new number makes earlier requests stale. When the page first opens, the request
  // from viewWillAppear supersedes the one from viewDidLoad if that is still unanswered.
  const RequestGeneration::Ticket request = request_.start();
  // The callback holds the screen weakly, so a pending request does not keep a closed page alive.
  auto weak = weakSelf<StopDiagnosisListViewController>();
  ClinicApi::stopList([weak, request](const ApiAnswer<ClinicApi::StopNotices>& answer) {
    auto screen = weak.lock();
    // Checked before the answer is looked at, so a superseded request neither reports its failure
    // nor touches the list.
    if (!screen || !screen->request_.isLatest(request)) return;
    // Must come before value() is read. On an answer that is not accepted the earlier notices stay
    // in stopList_ and on screen.
    if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
    screen->stopList_ = answer.value().notices;
    // getStopList is public and may run before the view is loaded; the notices are then kept for
    // the table to read once it exists.
    if (screen->tableView_) screen->tableView_->reloadData();
  });
}

void StopDiagnosisListViewController::RightDown() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<AddStopDiagnosisViewController>(), true);
}

// One section per notice, each with a single row, so a notice is found by path.section and
// path.row is 0.
int StopDiagnosisListViewController::numberOfSections(ui::TableView&) { return static_cast<int>(stopList_.size()); }

int StopDiagnosisListViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> StopDiagnosisListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<StopDiagnosisTableViewCell>(
      table.dequeueReusableCell(StopDiagnosisTableViewCell::kReuseIdentifier));
  // The cast gives null both when there is no cell to reuse and when the cell is of another class;
  // a new one is made in either case.
  if (!cell) cell = std::make_shared<StopDiagnosisTableViewCell>();
  cell->loadData(stopList_.at(static_cast<std::size_t>(path.section)));
  return cell;
}

std::optional<double> StopDiagnosisListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return StopDiagnosisTableViewCell::kHeight;
}

std::optional<double> StopDiagnosisListViewController::heightForHeaderInSection(ui::TableView&, int) {
  return ClinicRowsViewController::kHeaderHeight;
}

std::optional<double> StopDiagnosisListViewController::heightForFooterInSection(ui::TableView&, int) {
  return ClinicRowsViewController::kFooterHeight;
}

void StopDiagnosisListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // A notice has no detail page, so the tap just clears its highlight.
  table.deselectRowAtIndexPath(path, true);
}
