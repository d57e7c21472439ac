#include "Circle/RelaNameView.h"

#include "ui/TableView.h"

std::shared_ptr<RelaNameView> RelaNameView::create(ui::Rect frame) {
  auto view = std::make_shared<RelaNameView>(frame);
  view->build();
  return view;
}

RelaNameView::RelaNameView(ui::Rect frame) : ui::View(frame) {}

void RelaNameView::build() {
  YTableView_ = ui::TableView::create({0, 0, frame().width(), frame().height()});
  addSubview(YTableView_);
  commitView_ = ui::View::create({0, frame().height(), frame().width(), 0});
  commitView_->setHidden(true);
  addSubview(commitView_);
}

void RelaNameView::requestConnection() {
  // The list itself comes with the feed's loading; until then a reload starts from page one.
  if (pageOne_ < 1) pageOne_ = 1;
}

void RelaNameView::refshViewInforMation() {
  pageOne_ = 1;
  requestConnection();
}

void RelaNameView::hiddenFooterTableView() {
  if (auto footer = YTableView_->tableFooterView()) footer->setHidden(true);
}

void RelaNameView::deleteUserInforDynamicID(const std::string& dynamicId, const RelaNameMode&) {
  std::erase_if(rows_, [&](const RelaNameMode& row) { return row.id == dynamicId; });
  YTableView_->reloadData();
}
