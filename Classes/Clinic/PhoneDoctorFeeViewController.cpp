/*
 * Lets the doctor choose one fee option and hand the list back. A tap moves the selected flag
 * within arr_ and redraws the table; the save button passes arr_ to the opener's callback and
 * closes the page. The flags live in option objects shared with the opener, so the callback
 * returns the list while the choice itself is already in the objects.
 */
#include "Clinic/PhoneDoctorFeeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/PhoneDoctorFeeTableViewCell.h"
#include "Tool/ScreenButtons.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

void PhoneDoctorFeeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ClinicTexts::PhoneFee::kTitle);
  auto self = selfAs<PhoneDoctorFeeViewController>();
  auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
  save->addTarget(self, &PhoneDoctorFeeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

void PhoneDoctorFeeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

// The callback runs before the page is popped, so the opener has the list by the time it shows
// again. Both the callback and the navigation controller may be absent.
void PhoneDoctorFeeViewController::RightDown() {
  if (backImagesArray_) backImagesArray_(arr_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int PhoneDoctorFeeViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arr_.size()); }

std::shared_ptr<ui::TableViewCell> PhoneDoctorFeeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<PhoneDoctorFeeTableViewCell>(
      table.dequeueReusableCell(PhoneDoctorFeeTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<PhoneDoctorFeeTableViewCell>();
  cell->loadData(*arr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> PhoneDoctorFeeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return PhoneDoctorFeeTableViewCell::kHeight;
}

void PhoneDoctorFeeViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // Writing every flag keeps the choice single: a tap on row 2 of 4 leaves false, false, true,
  // false. Tapping the chosen row again keeps it chosen.
  for (std::size_t j = 0; j < arr_.size(); ++j) arr_[j]->selected = static_cast<int>(j) == path.row;
  // A new list of the same options, so one the opener was handed earlier stays as it was.
  arr_ = PhoneDoctorFeeModel::List(arr_.begin(), arr_.end());
  // The row chosen before has to lose its mark as well, so the whole table is redrawn.
  table.reloadData();
}
