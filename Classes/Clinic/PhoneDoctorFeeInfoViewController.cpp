/*
 * Shows the fee options it was given as a plain table that fills the view. Rows come straight from
 * dataSource_, one per option, and a tap changes no option. The list is handed in by the opener
 * through setDataSource; nothing is loaded here.
 */
#include "Clinic/PhoneDoctorFeeInfoViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

void PhoneDoctorFeeInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ClinicTexts::PhoneFee::kTitle);
  auto self = selfAs<PhoneDoctorFeeInfoViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

void PhoneDoctorFeeInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int PhoneDoctorFeeInfoViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> PhoneDoctorFeeInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& path) {
  // Both the text and the mark are set on every pass, because a reused cell still carries those of
  // the row it showed before. The cast gives null when the table has no cell to reuse, and a new
  // one is made.
  auto cell = std::dynamic_pointer_cast<SureReservationTableViewCell>(
      table.dequeueReusableCell(SureReservationTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<SureReservationTableViewCell>();
  const auto& option = *dataSource_.at(static_cast<std::size_t>(path.row));
  cell->contentLabel()->setText(option.text());
  cell->selectedImageView()->setHidden(!option.selected);
  return cell;
}

std::optional<double> PhoneDoctorFeeInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return SureReservationTableViewCell::kHeight;
}

// Only the highlight is taken back; the selected flags stay as they are.
void PhoneDoctorFeeInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}
