/*
 * Shows a table with a fixed number of blank rows. viewDidLoad makes the table and names the
 * controller as its data source and delegate; the table then calls back for the row count, the
 * cells and their height, and reports touches. The cells get no data, so a reused one needs no
 * resetting.
 */
#include "Jobs/MyAttentionCompanyViewController.h"

#include "Jobs/JobsTexts.h"
#include "ui/TableView.h"

void MyAttentionCompanyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(JobsTexts::kAttentionTitle);
  // The rows start under the navigation bar, not behind it.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // The controller owns the table, so the table gets only weak pointers back; strong ones would
  // form a cycle that keeps both alive.
  auto self = selfAs<MyAttentionCompanyViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void MyAttentionCompanyViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table exists only once viewDidLoad has run; a layout pass before that finds a null pointer
  // and does nothing.
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int MyAttentionCompanyViewController::numberOfRowsInSection(ui::TableView&, int) { return kRows; }

std::shared_ptr<ui::TableViewCell> MyAttentionCompanyViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                           const ui::IndexPath&) {
  // The cast gives null when the queue is empty and also when it holds a cell of another type;
  // both cases fall through to a new cell.
  if (auto cell = std::dynamic_pointer_cast<MyAttentionCompanyTableViewCell>(
          tableView.dequeueReusableCell(MyAttentionCompanyTableViewCell::kReuseIdentifier)))
    return cell;
  return std::make_shared<MyAttentionCompanyTableViewCell>();
}

std::optional<double> MyAttentionCompanyViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void MyAttentionCompanyViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}
