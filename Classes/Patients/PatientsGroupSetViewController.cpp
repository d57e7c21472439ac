/*
 * Keeps the table in step with groupArray_: rows below its size are groups, and the one row after
 * them adds a group, which is why the row methods compare with that size. A load replaces the
 * array and reloads the whole table, while a deletion asks the server first and then takes out the
 * entry and its row together. Replies hold the controller weakly, so one that arrives after the
 * page is gone does nothing.
 */
#include "Patients/PatientsGroupSetViewController.h"

#include <algorithm>

#include "Patients/AddGroupTableViewCell.h"
#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/PatientGroupSetTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "ui/Label.h"
#include "ui/TableView.h"

void PatientsGroupSetViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The first row would lie under the navigation bar, out of reach.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(PatientsTexts::Groups::kTitle);
  auto self = selfAs<PatientsGroupSetViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void PatientsGroupSetViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  getGroupList();
}

void PatientsGroupSetViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The frame given at load is only a first guess; the bounds may differ once the page is laid
  // out.
  tableView_->setFrame(view()->bounds());
}

void PatientsGroupSetViewController::comeBack() {
  tableView_->reloadData();
  BasicViewController::comeBack();
}

void PatientsGroupSetViewController::getGroupList() {
  // Each load takes a new ticket and only the latest may fill the list. When two loads overlap and
  // the first answers last, its reply is dropped before its refusal could be shown. A refused
  // latest load leaves the old groups in place.
  const RequestGeneration::Ticket load = latestLoad_.start();
  std::weak_ptr<PatientsGroupSetViewController> weak = weakSelf<PatientsGroupSetViewController>();
  PatientsApi::groupList([weak, load](const ApiAnswer<std::vector<PatientGroupModel>>& answer) {
    auto self = weak.lock();
    if (!self || !self->latestLoad_.isLatest(load) || ScreenMessage::showNotAccepted(answer)) return;
    self->groupArray_ = answer.value();
    self->tableView_->reloadData();
  });
}

int PatientsGroupSetViewController::numberOfRowsInSection(ui::TableView&, int) {
  // Three groups make four rows; with no groups the add row stands alone.
  return static_cast<int>(groupArray_.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> PatientsGroupSetViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (row >= groupArray_.size()) return AddGroupTableViewCell::cellWithTableView(tableView);
  auto cell = PatientGroupSetTableViewCell::cellWithTableView(tableView);
  cell->groupLabel()->setText(groupArray_[row].groupName);
  return cell;
}

bool PatientsGroupSetViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return static_cast<std::size_t>(path.row) < groupArray_.size();
}

void PatientsGroupSetViewController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style,
                                                        const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (style != ui::TableViewCell::EditingStyle::Delete || row >= groupArray_.size()) return;
  // The id is copied because a load may replace the list before the answer comes, and the row
  // number would then point at another group.
  const std::string groupId = groupArray_[row].groupId;
  std::weak_ptr<PatientsGroupSetViewController> weak = weakSelf<PatientsGroupSetViewController>();
  PatientsApi::groupDelete(groupId, [weak, groupId](const ApiAnswer<std::monostate>& answer) {
    auto self = weak.lock();
    if (!self || ScreenMessage::showNotAccepted(answer)) return;
    self->removeGroup(groupId);
  });
}

// Finds the group by id again and does nothing if a load has already taken it out. With groups A,
// B and C, removing B gives row 1 and leaves three rows of four.
void PatientsGroupSetViewController::removeGroup(const std::string& groupId) {
  const auto found = std::find_if(groupArray_.begin(), groupArray_.end(),
                                  [&](const PatientGroupModel& group) { return group.groupId == groupId; });
  if (found == groupArray_.end()) return;
  // The row is worked out before the erase, which invalidates `found`. The erase in turn comes
  // before the table's deletion, since the table checks its new row count against the array.
  const int row = static_cast<int>(found - groupArray_.begin());
  groupArray_.erase(found);
  tableView_->deleteRowsAtIndexPaths({ui::IndexPath{0, row}}, ui::TableView::RowAnimation::Fade);
}

std::optional<double> PatientsGroupSetViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return static_cast<std::size_t>(path.row) < groupArray_.size() ? PatientGroupSetTableViewCell::kHeight
                                                                 : AddGroupTableViewCell::kHeight;
}

void PatientsGroupSetViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}
