/*
 * Supplies the drug side of a paged list: the request for a page of one category, the cell for a
 * drug and the page a tap opens. Rows arrive as raw values and are decoded here, once for the cell
 * and again for the page.
 */
#include "References/PhaSecondaryController.h"

#include "References/HandbookRows.h"
#include "References/PharmaCell.h"
#include "References/PillDetailController.h"
#include "base/KeyValue.h"

void PhaSecondaryController::request(int page, ApiDone<ReferencesApi::HandbookPage> done) {
  ReferencesApi::codexList(getId_, page, userid(), std::move(done));
}

std::shared_ptr<ui::TableViewCell> PhaSecondaryController::cell(ui::TableView& table, const base::Value& item, int row,
                                                                int count) {
  auto cell = PharmaCell::cellWithTableView(table);
  cell->setThirdmodel(base::kv::from<PharmaThirdModel>(item));
  HandbookRows::drawLines(*cell, cellLineTool(), row, count);
  return cell;
}

std::shared_ptr<ui::ViewController> PhaSecondaryController::itemPage(const base::Value& item) {
  // The page keeps its own channel and no origin.
  auto page = AllocDeallocViewController::create<PillDetailController>();
  page->setModel(base::kv::from<PharmaThirdModel>(item));
  // The title is read back from the page's own model, so setModel has to come first.
  page->setTitle(page->model().title);
  return page;
}
