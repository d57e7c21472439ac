/*
 * Runs a list in which one option can be chosen and hands the choice back on save. The caller sets
 * the title, options, current choice and callback before the page is pushed. A tap rewrites type_
 * and reloads the table, and the cells work out their check marks from type_, so the choice is
 * stored in one place. Nothing reaches the caller until the save button is pressed.
 */
#include "Clinic/SureReservationViewController.h"

#include "Clinic/ClinicServiceState.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "Tool/ScreenButtons.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

void SureReservationViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // The title is read once here, so setHeadTitle has to be called before the view loads.
  setTitle(headTitle_);
  auto self = selfAs<SureReservationViewController>();
  auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
  save->addTarget(self, &SureReservationViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

void SureReservationViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

void SureReservationViewController::RightDown() {
  // Calling an empty std::function throws, so a list without a callback just closes. The choice is
  // handed over before the page is popped, and it may be empty when nothing was chosen.
  if (back_) back_(type_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int SureReservationViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataSource_.size());
}

// Static and free of page state, so another choice list can build the same rows by passing its own
// option and type.
std::shared_ptr<ui::TableViewCell> SureReservationViewController::optionCell(ui::TableView& table,
                                                                             const std::string& option, int row,
                                                                             const std::string& type) {
  auto cell = std::dynamic_pointer_cast<SureReservationTableViewCell>(
      table.dequeueReusableCell(SureReservationTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<SureReservationTableViewCell>();
  // Text and mark are both set on every call, because a reused cell still carries those of its
  // former row.
  cell->contentLabel()->setText(option);
  // Read as the state values are: a text that is no whole number is 0, which marks no row.
  cell->selectedImageView()->setHidden(ClinicServiceState::number(base::Value(type)) != row + 1);
  return cell;
}

std::shared_ptr<ui::TableViewCell> SureReservationViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
  // at() throws on a row outside the options rather than reading past the end.
  return optionCell(table, dataSource_.at(static_cast<std::size_t>(path.row)), path.row, type_);
}

std::optional<double> SureReservationViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return SureReservationTableViewCell::kHeight;
}

void SureReservationViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // Rows count from 0 and choices from 1, so a tap on row 1 stores "2", and optionCell then marks
  // the row where row + 1 is 2. Tapping the chosen row again leaves it chosen.
  type_ = std::to_string(path.row + 1);
  // Reloading redraws the old and the new row together, which takes the mark off the former
  // choice.
  table.reloadData();
}
