/*
 * Fills in what a handbook list leaves to its subclass, here for one category: asking the server
 * for a page of examinations, drawing a row for an item, and making the screen an item opens.
 */
#include "References/SecondCheckController.h"

#include "References/CheckCell.h"
#include "References/CheckDetailController.h"
#include "References/HandbookRows.h"
#include "base/KeyValue.h"

void SecondCheckController::request(int page, ApiDone<ReferencesApi::HandbookPage> done) {
  ReferencesApi::checkList(getId_, page, userid(), std::move(done));
}

std::shared_ptr<ui::TableViewCell> SecondCheckController::cell(ui::TableView& table, const base::Value& item, int row,
                                                               int count) {
  auto cell = CheckCell::cellWithTableView(table);
  cell->setSubModel(base::kv::from<SubCheckBookModel>(item));
  HandbookRows::drawLines(*cell, cellLineTool(), row, count);
  return cell;
}

std::shared_ptr<ui::ViewController> SecondCheckController::itemPage(const base::Value& item) {
  auto page = AllocDeallocViewController::create<CheckDetailController>();
  page->setChannel(channel_);
  page->setModel(base::kv::from<SubCheckBookModel>(item));
  // The title is read back from the page's model, so the model has to be set first.
  page->setTitle(page->model().title);
  return page;
}
