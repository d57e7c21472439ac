/*
 * Fills a table with one row for each option, using the cell builder and row height of
 * SureReservationViewController's list, so both pages show options alike. The screen is the
 * table's data source and its delegate.
 */
#include "Clinic/ReservationRangeViewController.h"

#include "Clinic/SureReservationTableViewCell.h"
#include "Clinic/SureReservationViewController.h"
#include "ui/TableView.h"

void ReservationRangeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ReservationRangeViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

void ReservationRangeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad has made the table, hence the check.
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int ReservationRangeViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> ReservationRangeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& path) {
  // Rows count from 0 and type_ from 1, so with type_ "2" the marked option is at row 1. The row
  // count comes from the same list, which keeps at() within range.
  return SureReservationViewController::optionCell(table, dataSource_.at(static_cast<std::size_t>(path.row)),
                                                   path.row, type_);
}

std::optional<double> ReservationRangeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return SureReservationTableViewCell::kHeight;
}

void ReservationRangeViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Only the touch highlight is cleared; type_ stays as it was, and so does the check mark.
  table.deselectRowAtIndexPath(path, true);
}
