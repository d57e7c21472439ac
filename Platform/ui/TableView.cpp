/*
 * Keeps the table's settings, its header, footer and background views and its selection, and
 * clears what is shown when the data is asked afresh. A new data source or delegate only raises
 * needsReload_ and requests layout, while reloadData retires cells and section views at once and
 * then rebuilds the model. A tap runs through tapped, indexPathForRowAtPoint and userSelect, which
 * consults the delegate before it changes selected_; selectRowAtIndexPath changes the same set
 * from code. selected_ holds paths, not cells, so a row can be selected while off screen.
 */
#include "ui/TableView.h"

#include <utility>

#include "base/Log.h"
#include "ui/InspectorLine.h"
#include "ui/TableViewHeaderFooterView.h"
#include "ui/TableViewIndex.h"
#include "ui/TableViewModel.h"

namespace ui {

std::shared_ptr<TableView> TableView::create(Rect frame, Style style) {
  return std::make_shared<TableView>(frame, style);
}

TableView::TableView(Rect frame, Style style) : ScrollView(frame), style_(style), model_(std::make_unique<Model>()) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == Style::Grouped ? Color::rgb255(239, 239, 244) : Color::whiteColor());
}

TableView::~TableView() = default;

void TableView::reportError(const std::string& what) { base::logError() << "table view: " << what; }

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  std::weak_ptr<ScrollViewDelegate> scroll;
  // The scroll view keeps its own delegate reference, so it gets the same object under the base
  // type. An empty or expired delegate leaves this null and clears the scroll view's one too.
  if (auto strong = delegate.lock()) scroll = std::static_pointer_cast<ScrollViewDelegate>(strong);
  ScrollView::setDelegate(scroll);
  delegate_ = std::move(delegate);
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setRowHeight(double height) {
  // Written as a negation so that NaN is rejected too; height < 0 would let it through. Zero is
  // accepted.
  if (!(height >= 0)) {
    reportError("negative row height " + formatNumber(height) + " ignored");
    return;
  }
  rowHeight_ = height;
}

double TableView::sectionHeaderHeight() const {
  return sectionHeaderHeight_.value_or(style_ == Style::Grouped ? kGroupedSectionHeight : kPlainSectionHeight);
}

double TableView::sectionFooterHeight() const {
  return sectionFooterHeight_.value_or(style_ == Style::Grouped ? kGroupedSectionHeight : kPlainSectionHeight);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) {
    Rect f = tableHeaderView_->frame();
    // Only the view's height is respected: one of 100 by 60 at (5, 5) in a table 320 wide ends up
    // at (0, 0), 320 by 60.
    tableHeaderView_->setFrame({0, 0, bounds().width(), f.height()});
    insertSubview(tableHeaderView_, 0);
  }
  // Rows start below the header, so a new height shifts them all; cellsStale_ marks the placed
  // cells as outdated.
  model_->top = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  updateContentSize();
  cellsStale_ = true;
  setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) {
    Rect f = tableFooterView_->frame();
    // The model's total does not include the header, hence the sum: a header of 60 and rows of 440
    // put the footer at 500.
    tableFooterView_->setFrame({0, model_->top + model_->total(), bounds().width(), f.height()});
    insertSubview(tableFooterView_, 0);
  }
  updateContentSize();
  setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    // Subviews live in content coordinates, so the view must start at the current offset to cover
    // the viewport.
    backgroundView_->setFrame({contentOffset(), bounds().size});
    insertSubview(backgroundView_, 0);
  }
}

bool TableView::validSection(int section) const { return section >= 0 && section < model_->sections(); }

bool TableView::validRow(const IndexPath& path) const {
  // The section test must come first, because it guards the index into rows.
  return validSection(path.section) && path.row >= 0 && path.row < model_->rows[path.section];
}

int TableView::numberOfSections() const { return model_->sections(); }

int TableView::numberOfRowsInSection(int section) const { return validSection(section) ? model_->rows[section] : 0; }

void TableView::reloadData() {
  // Keeps the table alive if a callback during the reload drops the last outside reference.
  auto keep = weak_from_this().lock();
  hideDeleteConfirmation();
  auto shown = visible_;
  // Emptied before the cells are retired, so code run by retireCell finds no stale entry and
  // cannot disturb the loop, which walks the copy.
  visible_.clear();
  for (auto& [path, cell] : shown) retireCell(path, cell, true);
  for (auto& [key, view] : sectionViews_) {
    view->removeFromSuperview();
    // Only header and footer views with an identifier can be found again in the pool; others are
    // let go.
    if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view); hf && !hf->reuseIdentifier().empty())
      headerFooterViews_.enqueue(hf->reuseIdentifier(), hf);
  }
  sectionViews_.clear();
  selected_.clear();
  rebuildModel();
}

void TableView::reloadSectionIndexTitles() {
  auto ds = dataSource();
  indexTitles_ = ds ? ds->sectionIndexTitles(*this) : std::vector<std::string>{};
  placeIndex();
}

void TableView::ensureRecognizers() {
  // The section index takes its own touches, as a control does.
  tap_.install(
      *this, [](View& table, Point location) { static_cast<TableView&>(table).tapped(location); },
      [](const View& view) { return dynamic_cast<const TableViewIndex*>(&view) != nullptr; });
}

void TableView::tapped(Point location) {
  if (confirming_) {
    // A tap anywhere but on the delete button puts it away.
    hideDeleteConfirmation();
    return;
  }
  auto path = indexPathForRowAtPoint(location);
  if (path) userSelect(*path);
}

void TableView::userSelect(const IndexPath& path) {
  if (!validRow(path)) return;
  // While editing, either of the two editing flags is enough to allow a tap. Otherwise
  // allowsSelection_ decides alone, so allowsMultipleSelection_ has no effect when it is off.
  if (editing_ ? !allowsSelectionDuringEditing_ && !allowsMultipleSelectionDuringEditing_ : !allowsSelection_) return;
  auto keep = weak_from_this().lock();
  auto d = tableDelegate();
  if (d && !d->shouldHighlightRowAtIndexPath(*this, path)) return;
  bool multiple = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
  // With multiple selection a second tap turns the row off. The delegate may refuse with an empty
  // answer or name another row, which is why the result is validated again.
  if (multiple && selected_.count(path)) {
    auto target = d ? d->willDeselectRowAtIndexPath(*this, path) : std::optional<IndexPath>(path);
    if (!target || !validRow(*target)) return;
    deselectRowAtIndexPath(*target, false);
    if (d) d->didDeselectRowAtIndexPath(*this, *target);
    return;
  }
  auto target = d ? d->willSelectRowAtIndexPath(*this, path) : std::optional<IndexPath>(path);
  if (!target) return;
  if (!validRow(*target)) {
    reportError("the delegate chose row " + toString(*target) + " to select: no such row");
    return;
  }
  if (!multiple) {
    // A copy, since deselectRowAtIndexPath erases from selected_ during the loop. An old row the
    // delegate declines to release stays selected beside the new one.
    auto previous = selected_;
    for (const auto& old : previous) {
      // Tapping the selected row again neither deselects nor inserts it, yet
      // didSelectRowAtIndexPath is still sent.
      if (old == *target) continue;
      auto allowed = d ? d->willDeselectRowAtIndexPath(*this, old) : std::optional<IndexPath>(old);
      if (!allowed) continue;
      deselectRowAtIndexPath(old, false);
      if (d) d->didDeselectRowAtIndexPath(*this, old);
    }
  }
  selected_.insert(*target);
  if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true);
  if (d) d->didSelectRowAtIndexPath(*this, *target);
}

void TableView::accessoryTapped(TableViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path) return;
  if (auto d = tableDelegate()) d->accessoryButtonTappedForRowWithIndexPath(*this, *path);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // The set is ordered, so with several rows selected this is the lowest path, not the latest one
  // chosen.
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated, ScrollPosition position) {
  // Must precede validRow, which reads the model's counts.
  ensureModel();
  bool multiple = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
  if (!path) {
    // The call returns a copy, so erasing inside the loop is fine.
    for (const auto& old : indexPathsForSelectedRows()) deselectRowAtIndexPath(old, animated);
    return;
  }
  if (!validRow(*path)) {
    reportError("cannot select row " + toString(*path) + ": no such row");
    return;
  }
  if (!multiple)
    for (const auto& old : indexPathsForSelectedRows())
      if (old != *path) deselectRowAtIndexPath(old, animated);
  selected_.insert(*path);
  if (auto it = visible_.find(*path); it != visible_.end()) it->second->setSelected(true, animated);
  if (position != ScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
  // A row that was not selected ends here, leaving its cell untouched.
  if (!selected_.erase(path)) return;
  if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(false, animated);
}

void TableView::inspect(InspectorLine& line) const {
  ScrollView::inspect(line);
  if (editing_) line.state("editing");
}

}  // namespace ui
