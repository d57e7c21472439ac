/*
 * Sets up, lays out, fills and reloads two table views that share one data source and one
 * delegate, which can tell them apart by their tags. Nothing is stored here: the caller owns both
 * tables and passes in the tables, row counts and line tool it wants used. The tables' own
 * separators are switched off in install because leftCell and rightCell add lines to the cells
 * instead.
 */
#include "Tool/TwoColumnTables.h"

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ChooseCell.h"
#include "Tool/DataTwiceCell.h"
#include "Tool/PickerItems.h"
#include "ui/TableView.h"

namespace {

// The left list's share of the screen's width.
constexpr double kLeftShare = 0.4;

// The row's place among the count rows decides its lines. This runs for reused cells as well as
// new ones, since a cell may come back at a row that needs other lines.
void addLines(const CellLineTool& tool, ui::TableViewCell& cell, int row, int count) {
  tool.addCellLines(cell, PickerItems::lineTypes(row, count));
}

}  // namespace

void TwoColumnTables::install(ui::View& parent, const std::shared_ptr<ui::TableView>& left, int leftTag,
                              const std::shared_ptr<ui::TableView>& right, int rightTag,
                              const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                              const std::shared_ptr<ui::TableViewDelegate>& delegate) {
  // The list holds copies of the two pointers, so the loop still sets up the caller's own table
  // objects.
  for (auto& [table, tag] : {std::pair{left, leftTag}, std::pair{right, rightTag}}) {
    table->setTag(tag);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    parent.addSubview(table);
  }
}

void TwoColumnTables::layout(const ui::Rect& bounds, ui::TableView& left, ui::TableView& right) {
  const double leftWidth = bounds.width() * kLeftShare;
  left.setFrame({0, 0, leftWidth, bounds.height()});
  // The right list takes what the left one leaves, so the widths add up without a gap: 320 points
  // split into 128 and 192. Both frames start from 0, whatever the origin of the bounds.
  right.setFrame({leftWidth, 0, bounds.width() - leftWidth, bounds.height()});
}

std::shared_ptr<DataTwiceCell> TwoColumnTables::leftCell(ui::TableView& table, int row, int count,
                                                         bool plainSelection) {
  // The cast gives null both when there is no cell to reuse and when the cell is of another class;
  // either way a new one is made.
  auto cell = std::dynamic_pointer_cast<DataTwiceCell>(table.dequeueReusableCell(DataTwiceCell::kReuseIdentifier));
  if (!cell) cell = DataTwiceCell::create();
  CellLineTool fullLines;
  fullLines.setFlag(CellLineTool::kFullFlag);
  addLines(fullLines, *cell, row, count);
  // False does not undo the white background on a reused cell, so a table needs the same value for
  // all its rows.
  if (plainSelection) {
    auto background = ui::View::create();
    background->setBackgroundColor(ui::Color::whiteColor());
    cell->setSelectedBackgroundView(background);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::Blue);
  }
  return cell;
}

std::shared_ptr<ChooseCell> TwoColumnTables::rightCell(ui::TableView& table, const CellLineTool& lines, int row,
                                                       int count) {
  auto cell = std::dynamic_pointer_cast<ChooseCell>(table.dequeueReusableCell(ChooseCell::kReuseIdentifier));
  if (!cell) cell = ChooseCell::create();
  addLines(lines, *cell, row, count);
  return cell;
}

// The caller says whether the table is empty; the table itself is not asked. Both branches use the
// same tag, so a later reload with rows finds the view that an empty one added.
void TwoColumnTables::reload(BasicViewController& screen, const std::shared_ptr<ui::TableView>& table, bool empty) {
  table->reloadData();
  if (empty)
    screen.addSubviewWithNoData(table, BasicViewController::kNoDataTag);
  else
    screen.removeErrorView(table, BasicViewController::kNoDataTag);
}
