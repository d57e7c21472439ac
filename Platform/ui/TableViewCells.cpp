// The table view's cells: made, configured, reused and retired; section views made; the
// cells and rows shown.

#include "ui/TableView.h"

#include <utility>

#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/TableViewHeaderFooterView.h"
#include "ui/TableViewModel.h"

namespace ui {

// Answers which rows, cells and section views are on the table, and takes a cell from creation to
// reuse. The lookups by row or section call ensureCells first, so a stale table is laid out before
// visible_ and sectionViews_ are read. makeCell gets a cell from the data source, which can draw
// on the pool cells_ through dequeueReusableCell. configureCell then puts the table's editing,
// selection and confirmation state on it, and retireCell takes it off the table and back to the
// pool.
void TableView::ensureCells() {
  ensureModel();
  if (cellsStale_) layoutVisible();
}

// Compares addresses and does not lay out first, so it answers from the cells as last shown. A
// cell outside visible_ gives nullopt, which the editing control's action tests for.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [path, shown] : visible_)
    if (shown.get() == &cell) return path;
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) {
  ensureCells();
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  ensureCells();
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (auto& [path, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  ensureCells();
  std::vector<IndexPath> out;
  for (auto& [path, cell] : visible_) out.push_back(path);
  return out;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
  ensureCells();
  // The bool in the key tells a header (true) from a footer (false): section 2 has the keys {2,
  // true} and {2, false}.
  auto it = sectionViews_.find({section, true});
  return it == sectionViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  ensureCells();
  auto it = sectionViews_.find({section, false});
  return it == sectionViews_.end() ? nullptr : it->second;
}

// Looks in the pool and makes nothing, so on null the caller has to create the cell, unlike with
// the overload that takes a path.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  return cells_.dequeue(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath& path) {
  // A pooled cell goes before a new one. An unregistered identifier is reported, and the plain
  // cell given instead carries that identifier, so retireCell can pool it for a later request.
  if (auto cell = cells_.dequeue(identifier)) return cell;
  if (!cells_.hasFactory(identifier)) {
    reportError("no cell class registered for \"" + identifier + "\" (row " + toString(path) + "); using a plain cell");
    return TableViewCell::create(TableViewCell::Style::Default, identifier);
  }
  return cells_.make(identifier);
}

void TableView::registerClass(const std::string& identifier, CellFactory factory) {
  cells_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& identifier) {
  return headerFooterViews_.dequeueOrMake(identifier);
}

void TableView::registerHeaderFooterClass(const std::string& identifier, HeaderFooterFactory factory) {
  headerFooterViews_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& path) {
  auto ds = dataSource();
  // No data source and a null cell end the same way: an error and an empty cell in the row's
  // place, so callers need not test for null.
  std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(*this, path) : nullptr;
  if (!cell) {
    reportError("the data source gave no cell for row " + toString(path) + "; showing an empty one");
    cell = TableViewCell::create();
  }
  return cell;
}

// Also runs on cells already shown, from setEditing and showDeleteConfirmation, so it must be
// repeatable: a delete button is built only when the cell has none, and taken away when
// confirming_ names another row or no row.
void TableView::configureCell(TableViewCell& cell, const IndexPath& path) {
  cell.setEditing(editing_);
  cell.setSelected(selected_.count(path) > 0);
  refreshEditingControls(cell, path);
  if (confirming_ && *confirming_ == path && !cell.deleteConfirmationButton()) {
    auto d = tableDelegate();
    std::string title = "删除";
    if (d) title = d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path).value_or(title);
    auto button = Button::create(Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setBackgroundColor(Color::rgb255(255, 59, 48));
    // The table holds the cell and the cell holds the button, so a strong pointer here would keep
    // the table alive in a cycle.
    std::weak_ptr<View> weak = weak_from_this();
    button->addAction(
        [weak](Control&) {
          // The row is read from confirming_ at the tap, not fixed when the button is made,
          // because applyUpdate may have moved it to a new path meanwhile.
          auto self = std::static_pointer_cast<TableView>(weak.lock());
          if (self && self->confirming_) self->commitDelete(*self->confirming_);
        },
        Control::TouchUpInside);
    cell.showDeleteConfirmation(button);
  } else if ((!confirming_ || *confirming_ != path) && cell.deleteConfirmationButton()) {
    cell.hideDeleteConfirmation();
  }
}

// The order matters: the cell loses its delete button before it can be reused, and enters the pool
// after the delegate has heard of it, so the delegate cannot dequeue the very cell it is being
// told about. A cell without an identifier is not pooled.
void TableView::retireCell(const IndexPath& path, const std::shared_ptr<TableViewCell>& cell, bool notify) {
  cell->removeFromSuperview();
  cell->hideDeleteConfirmation();
  if (notify) {
    if (auto d = tableDelegate()) d->didEndDisplayingCell(*this, *cell, path);
  }
  if (!cell->reuseIdentifier().empty()) cells_.enqueue(cell->reuseIdentifier(), cell);
}

std::shared_ptr<View> TableView::makeSectionView(int section, bool header) {
  auto d = tableDelegate();
  std::shared_ptr<View> view;
  // The delegate's own view comes first, then a standard view with the model's title. With
  // neither, the section gets no view.
  if (d) view = header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
  if (view) return view;
  const auto& title = header ? model_->headerTitles[section] : model_->footerTitles[section];
  if (!title) return nullptr;
  auto standard = dequeueReusableHeaderFooterView("");
  if (!standard) standard = TableViewHeaderFooterView::create();
  standard->textLabel()->setText(*title);
  if (style_ == Style::Plain) standard->setBackgroundColor(Color::rgb255(247, 247, 247));
  return standard;
}

}  // namespace ui
