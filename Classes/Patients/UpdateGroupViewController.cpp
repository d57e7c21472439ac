/*
 * Lists the patient groups and hands the touched one to the opener's callback. viewDidLoad builds
 * the table and requests the groups; the accepted answer fills groupArray_, which the row count,
 * the cells and the selection all read. The opener sets the selected id and the callback
 * beforehand, and this screen changes nothing on the server.
 */
#include "Patients/UpdateGroupViewController.h"

#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/PatientGroupSetTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

void UpdateGroupViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The first row would lie under the navigation bar, out of reach.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(PatientsTexts::UpdateGroup::kTitle);
  auto self = selfAs<UpdateGroupViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setRowHeight(PatientGroupSetTableViewCell::kHeight);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  // The request gets a weak pointer, so a slow answer neither keeps a closed picker alive nor
  // touches a destroyed one.
  std::weak_ptr<UpdateGroupViewController> weak = self;
  PatientsApi::groupList([weak](const ApiAnswer<std::vector<PatientGroupModel>>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    if (answer.isAccepted()) {
      // The array is filled before the reload, which reads it at once. Until then the table has no
      // rows.
      screen->groupArray_ = answer.value();
      screen->tableView_->reloadData();
    } else if (answer.isFailed()) {
      ScreenMessage::showNetworkFailure();
    } else if (!answer.text().empty()) {
      // A refusal without words shows nothing here.
      ScreenMessage::showMessage(answer.text());
    }
  });
}

void UpdateGroupViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table was made with the bounds known at load time; this follows later changes, such as
  // those the bars cause.
  tableView_->setFrame(view()->bounds());
}

int UpdateGroupViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(groupArray_.size());
}

std::shared_ptr<ui::TableViewCell> UpdateGroupViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  const PatientGroupModel& group = groupArray_.at(static_cast<std::size_t>(path.row));
  auto cell = PatientGroupSetTableViewCell::cellWithTableView(tableView);
  cell->groupLabel()->setText(group.groupName);
  // Set for each cell in both directions, because a reused cell may still show the tick of another
  // row. Comparing integers lets ids that differ only in leading zeros match.
  cell->selectedImageView()->setHidden(base::integerValue(group.groupId) != base::integerValue(selectedGroupId_));
  return cell;
}

void UpdateGroupViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  // A row outside the list is ignored, where the unchecked index below would read past the end.
  if (row >= groupArray_.size()) return;
  // Kept: the block may outlive the list once the picker has gone.
  const PatientGroupModel group = groupArray_[row];
  // The callback runs before the pop, so the opener has the group before the picker starts to
  // leave. Without a callback the touch just closes the picker.
  if (backModel_) backModel_(group);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
