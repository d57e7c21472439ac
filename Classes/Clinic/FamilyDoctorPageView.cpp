/*
 * Connects a table, its refresh header and its footer to the page, and ends a load once its reply
 * is in. setUpTable has to run before any load ends, because stop and endAccepted use the table
 * without a null check.
 */
#include "Clinic/FamilyDoctorPageView.h"

#include "Tool/ScreenMessage.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

FamilyDoctorPageView::FamilyDoctorPageView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
}

void FamilyDoctorPageView::setUpTable(ui::Rect frame) {
  auto page = selfAs<FamilyDoctorPageView>();
  tableView_ = ui::TableView::create(frame);
  // The page owns the table, so the table gets weak references back; strong ones would form a
  // cycle.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(page));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(page));
  tableView_->setRefreshHeader(ui::RefreshHeader::create(page, &FamilyDoctorPageView::beginRefresh));
  auto footer = ui::RefreshFooter::create(page, &FamilyDoctorPageView::loadMore);
  footer->setHidden(true);
  tableView_->setRefreshFooter(footer);
  addSubview(tableView_);
}

void FamilyDoctorPageView::stop(Load load) {
  if (load == Load::Refresh)
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
  if (load == Load::More)
    if (auto footer = tableView_->refreshFooter()) footer->endRefreshing();
}

void FamilyDoctorPageView::endAccepted(Load load) {
  // Relies on the page having been taken into the paging already, or the footer would reflect the
  // previous reply.
  paging_.showFooter(tableView_->refreshFooter().get());
  tableView_->reloadData();
  stop(load);
}

void FamilyDoctorPageView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}
