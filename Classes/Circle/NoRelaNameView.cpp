#include "Circle/NoRelaNameView.h"

#include "ui/TableView.h"

std::shared_ptr<NoRelaNameView> NoRelaNameView::create(ui::Rect frame) {
  auto view = std::make_shared<NoRelaNameView>(frame);
  view->build();
  return view;
}

NoRelaNameView::NoRelaNameView(ui::Rect frame) : ui::View(frame) {}

void NoRelaNameView::build() {
  tableViewFalseRelaName_ = ui::TableView::create({0, 0, frame().width(), frame().height()});
  addSubview(tableViewFalseRelaName_);
}

void NoRelaNameView::requestConnection() {
  // The list itself comes with the feed's loading; until then a reload starts from page one.
  if (pageOne_ < 1) pageOne_ = 1;
}

void NoRelaNameView::refshViewInforMationFalse() {
  pageOne_ = 1;
  requestConnection();
}

void NoRelaNameView::deleteThisMessageViewControllerRelaNameMode(const RelaNameMode& post) {
  std::erase_if(rows_, [&](const RelaNameMode& row) { return row.id == post.id; });
  tableViewFalseRelaName_->reloadData();
}
