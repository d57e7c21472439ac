// The table view's editing: the editing mode, the swipe that shows a row's delete button, and
// the updates (insert, delete, move, reload) checked against the data source.

#include "ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TableViewModel.h"

namespace ui {

// Handles row deletion and structural updates. Deletion turns on confirming_, the one row whose
// delete button is wanted: a left swipe or a tap on an editing control sets it, and a tap on the
// delete button leads to commitDelete, which hands the delete to the data source. Inserts,
// deletes, moves and reloads are recorded in a ListUpdate, which applyUpdate checks against the
// data source before carrying cells, selection and section views over. The data source must
// therefore hold the new data by the time an update is applied.
void TableView::refreshEditingControls(TableViewCell& cell, const IndexPath& path) {
  auto ds = dataSource();
  auto d = tableDelegate();
  if (!editing_ || allowsMultipleSelectionDuringEditing_ || !ds || !ds->canEditRowAtIndexPath(*this, path)) {
    if (cell.editingControl_) cell.setEditingStyleShown(TableViewCell::EditingStyle::None, nullptr);
    return;
  }
  auto style = d ? d->editingStyleForRowAtIndexPath(*this, path) : TableViewCell::EditingStyle::Delete;
  // Leaves a control of the right style in place, so configuring the cell again does not replace
  // it.
  if (style == cell.editingStyleShown_ && cell.editingControl_) return;
  if (style == TableViewCell::EditingStyle::None) {
    cell.setEditingStyleShown(style, nullptr);
    return;
  }
  auto control = Button::create(Button::Type::Custom);
  control->setAccessibilityLabel(style == TableViewCell::EditingStyle::Delete ? "删除" : "插入");
  std::weak_ptr<View> weakTable = weak_from_this();
  // The cell holds the control, so its action holds the cell weakly to avoid a cycle.
  std::weak_ptr<View> weakCell = cell.weak_from_this();
  control->addAction(
      [weakTable, weakCell, style](Control&) {
        auto self = std::static_pointer_cast<TableView>(weakTable.lock());
        auto shown = std::static_pointer_cast<TableViewCell>(weakCell.lock());
        if (!self || !shown) return;
        // The path is looked up at the tap, since updates may have moved the cell after the
        // control was made.
        auto at = self->indexPathForCell(*shown);
        if (!at) return;
        // A delete asks for confirmation first, while an insert is committed at once.
        if (style == TableViewCell::EditingStyle::Delete) {
          self->showDeleteConfirmation(*at);
        } else if (auto source = self->dataSource()) {
          source->commitEditingStyle(*self, style, *at);
        }
      },
      Control::TouchUpInside);
  cell.setEditingStyleShown(style, control);
}

void TableView::setEditing(bool editing, bool) {
  if (editing_ == editing) return;
  // Must come before editing_ changes: hideDeleteConfirmation sends didEndEditingRowAtIndexPath
  // only outside editing mode, so a swiped row would otherwise miss that call when the mode is
  // switched on.
  hideDeleteConfirmation();
  editing_ = editing;
  for (const auto& old : indexPathsForSelectedRows()) deselectRowAtIndexPath(old, false);
  for (auto& [path, cell] : visible_) configureCell(*cell, path);
}

// A drag of {-12, 5} counts as a swipe, being leftward and more sideways than vertical. {-5, 12}
// goes to the scroll view, as does any drag in editing mode.
bool TableView::shouldBeginDrag(Point translation) const {
  // A leftward swipe on an editable row shows its delete button instead of scrolling.
  if (translation.x < 0 && std::abs(translation.x) > std::abs(translation.y) && !editing_) {
    auto self = std::const_pointer_cast<TableView>(std::static_pointer_cast<const TableView>(weak_from_this().lock()));
    auto pan = panGestureRecognizer();
    if (self && pan) {
      Point now = pan->locationInView(this);
      // The finger has already moved by the translation, so subtracting it gives the point where
      // the drag began: at {200, 130} after {-12, 5}, that is {212, 125}. The row there is the one
      // swiped.
      auto path = indexPathForRowAtPoint({now.x - translation.x, now.y - translation.y});
      auto ds = dataSource();
      auto d = tableDelegate();
      if (path && ds && ds->canEditRowAtIndexPath(*self, *path) &&
          (!d || d->editingStyleForRowAtIndexPath(*self, *path) == TableViewCell::EditingStyle::Delete)) {
        self->showDeleteConfirmation(*path);
        return false;
      }
    }
  }
  return ScrollView::shouldBeginDrag(translation);
}

void TableView::showDeleteConfirmation(const IndexPath& path) {
  if (!validRow(path)) return;
  if (confirming_ == path) return;
  // Comes before the assignment because it clears confirming_. It also closes the previous row's
  // editing before the delegate hears that this one begins.
  hideDeleteConfirmation();
  // Set before configureCell, which reads it to decide whether the cell gets a button.
  confirming_ = path;
  if (!editing_) {
    if (auto d = tableDelegate()) d->willBeginEditingRowAtIndexPath(*this, path);
  }
  if (auto it = visible_.find(path); it != visible_.end()) configureCell(*it->second, path);
}

void TableView::hideDeleteConfirmation() {
  if (!confirming_) return;
  auto path = *confirming_;
  confirming_.reset();
  if (auto it = visible_.find(path); it != visible_.end()) it->second->hideDeleteConfirmation();
  if (!editing_) {
    if (auto d = tableDelegate()) d->didEndEditingRowAtIndexPath(*this, path);
  }
}

void TableView::commitDelete(const IndexPath& path) {
  // Keeps the table alive through the callbacks below, which may drop its last other owner.
  auto keep = weak_from_this().lock();
  // Noted before the commit, since the data source may switch the editing mode while handling it.
  bool swiped = !editing_;
  confirming_.reset();
  if (auto it = visible_.find(path); it != visible_.end()) it->second->hideDeleteConfirmation();
  if (auto ds = dataSource()) ds->commitEditingStyle(*this, TableViewCell::EditingStyle::Delete, path);
  if (swiped) {
    if (auto d = tableDelegate()) d->didEndEditingRowAtIndexPath(*this, path);
  }
}

void TableView::beginUpdates() {
  // Builds the model before the batch opens, so that it can hold the counts from before the
  // changes. Call beginUpdates before changing the data.
  ensureModel();
  batch_.begin();
}

bool TableView::endUpdates() {
  if (!batch_.isOpen()) {
    reportError("endUpdates without beginUpdates");
    return false;
  }
  auto update = batch_.end();
  // No update from end() means there is nothing to apply at this call, which counts as success.
  return update ? applyUpdate(*update) : true;
}

void TableView::record(std::function<void(ListUpdate&)> change) {
  batch_.record(change, [this](ListUpdate& update) {
    // applyUpdate compares against model_->rows, so a model must exist first.
    ensureModel();
    applyUpdate(update);
  });
}

void TableView::insertSections(const std::vector<int>& sections, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.insertSections.insert(sections.begin(), sections.end());
    // One animated change animates the whole batch, even when others in it ask for None.
    u.animated |= animation != RowAnimation::None;
  });
}

void TableView::deleteSections(const std::vector<int>& sections, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.deleteSections.insert(sections.begin(), sections.end());
    u.animated |= animation != RowAnimation::None;
  });
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.reloadSections.insert(sections.begin(), sections.end());
    u.animated |= animation != RowAnimation::None;
  });
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.insertRows.insert(paths.begin(), paths.end());
    u.animated |= animation != RowAnimation::None;
  });
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.deleteRows.insert(paths.begin(), paths.end());
    u.animated |= animation != RowAnimation::None;
  });
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.reloadRows.insert(paths.begin(), paths.end());
    u.animated |= animation != RowAnimation::None;
  });
}

void TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to) {
  record([&](ListUpdate& u) {
    u.moves.emplace_back(from, to);
    u.animated = true;
  });
}

bool TableView::applyUpdate(ListUpdate& u) {
  auto keep = weak_from_this().lock();
  auto ds = dataSource();
  // The section count, and the rows of the sections the update changes alone: the sections it
  // leaves hold what they held.
  const int newSections = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
  auto why = u.checkSections(model_->rows, newSections);
  if (!why) {
    std::map<int, int> counted;
    // Rows are asked for only once the section count has passed, so askRows does not work from
    // section numbers already found inconsistent.
    for (int s : u.changedSections()) counted[s] = askRows(s);
    why = u.checkRows(std::move(counted), "row");
  }
  // A mismatch gives up the update, not the table: everything is reloaded from the data source and
  // the caller gets false.
  if (why) {
    reportError("invalid update: " + *why + "; reloading instead");
    reloadData();
    return false;
  }
  ListBatch::carryThrough<TableViewCell>(
      u, visible_, selected_,
      [this](const IndexPath& path, const std::shared_ptr<TableViewCell>& cell) { retireCell(path, cell, true); });
  // The confirmation follows its row, so a later tap on the delete button acts on the row's new
  // path.
  if (confirming_) confirming_ = u.map(*confirming_);
  // What the update leaves alone stays as it was: the views, titles and heights of the
  // sections it neither inserts nor reloads, and the heights of the rows it does not insert
  // or reload. Only the new and the reloaded are asked.
  std::map<std::pair<int, bool>, std::shared_ptr<View>> kept;
  // Views are refiled under their new section numbers: with one section inserted at 0, the header
  // at {2, true} moves to {3, true}. A separate map keeps a renumbered key from colliding with one
  // not yet moved.
  for (auto& [key, view] : sectionViews_) {
    if (const int to = u.sectionAfter(key.first); to >= 0 && !u.reloadSections.count(key.first)) {
      kept.emplace(std::make_pair(to, key.second), view);
    } else {
      view->removeFromSuperview();
    }
  }
  sectionViews_ = std::move(kept);
  // A reload still pending means the old model cannot be trusted as a base, so it is rebuilt whole
  // instead of patched.
  if (needsReload_) {
    rebuildModel();
  } else {
    updateModel(u);
  }
  if (u.animated && window()) {
    View::animate(kAnimationDuration, [this] { layoutVisible(); });
  } else {
    layoutVisible();
  }
  return true;
}

}  // namespace ui
