/*
 * Shows a data source's items in a scrolling view, holding cells for what the layout places in the
 * viewport. Work runs in two stages: rebuildModel reads the counts and has the layout prepared,
 * then layoutVisible retires what has left the viewport and asks for what has come in. A new
 * layout, data source or delegate only marks state as out of date, and the next layout pass or
 * query catches up through ensureModel and ensureCells. Batch updates are checked against the old
 * counts, so counts_ must not be rebuilt between the change of data and that check.
 */
#include "ui/CollectionView.h"

#include <algorithm>

#include "base/Log.h"

namespace ui {

std::shared_ptr<CollectionView> CollectionView::create(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout) {
  // The layout is set after construction because it needs a weak reference to the view, and
  // weak_from_this gives nothing inside a constructor.
  auto view = std::make_shared<CollectionView>(frame, nullptr);
  view->setCollectionViewLayout(layout ? std::move(layout) : CollectionViewFlowLayout::create());
  return view;
}

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)) {}

CollectionView::~CollectionView() = default;

void CollectionView::reportError(const std::string& what) { base::logError() << "collection view: " << what; }

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  if (!layout) return;
  // The old layout loses its link to this view, but setting the same layout again must not cut the
  // link, only mark it for another preparation.
  if (layout_ && layout_ != layout) layout_->collectionView_.reset();
  layout_ = std::move(layout);
  layout_->collectionView_ = std::static_pointer_cast<CollectionView>(weak_from_this().lock());
  layout_->valid_ = false;
  cellsStale_ = true;
  setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // The data source isn't asked anything yet; the counts are read by the next layout pass or by
  // the first query that calls ensureModel.
  needsReload_ = true;
  setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  std::weak_ptr<ScrollViewDelegate> scroll;
  // The base class keeps its own weak reference for scroll events, and converting to its type
  // needs a live object. An expired delegate therefore leaves the scroll delegate empty.
  if (auto strong = delegate.lock()) scroll = std::static_pointer_cast<ScrollViewDelegate>(strong);
  ScrollView::setDelegate(scroll);
  delegate_ = std::move(delegate);
  if (layout_) layout_->valid_ = false;
  setNeedsLayout();
}

void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    // Subviews live in content coordinates, so the background starts at the current offset to fill
    // the visible part; layoutVisible moves it along as the content scrolls. Index 0 puts it
    // beneath the cells.
    backgroundView_->setFrame({contentOffset(), bounds().size});
    insertSubview(backgroundView_, 0);
  }
}

void CollectionView::registerClass(const std::string& identifier, CellFactory factory) {
  cells_.registerFactory(identifier, [factory = std::move(factory)](const std::string&) { return factory(); });
}

void CollectionView::registerSupplementaryClass(const std::string& kind, const std::string& identifier,
                                                SupplementaryFactory factory) {
  supplementaryViews_.registerFactory({kind, identifier},
                                      [factory = std::move(factory)](const auto&) { return factory(); });
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath& path) {
  if (auto cell = cells_.dequeue(identifier)) return cell;
  auto cell = cells_.make(identifier);
  if (!cell) {
    reportError("no cell class registered for \"" + identifier + "\" (item " + toString(path) +
                "); using a plain cell");
    cell = CollectionViewCell::create();
  }
  // Only a newly made cell needs its identifier set, since a dequeued one still carries it.
  // retireCell uses it to choose the queue the cell goes back to.
  cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const IndexPath& path) {
  const auto key = std::make_pair(kind, identifier);
  if (auto view = supplementaryViews_.dequeue(key)) return view;
  auto view = supplementaryViews_.make(key);
  if (!view) {
    reportError("no " + kind + " class registered for \"" + identifier + "\" (section " + std::to_string(path.section) +
                "); using a plain view");
    view = std::make_shared<CollectionReusableView>();
  }
  view->reuseIdentifier_ = identifier;
  return view;
}

// Answers from the counts of the last rebuild without asking the data source; a section out of
// range has 0 items.
int CollectionView::numberOfItemsInSection(int section) const {
  return section >= 0 && section < numberOfSections() ? counts_[section] : 0;
}

bool CollectionView::validItem(const IndexPath& path) const {
  return path.section >= 0 && path.section < numberOfSections() && path.row >= 0 && path.row < counts_[path.section];
}

void CollectionView::rebuildModel() {
  // Cleared before the data source is called, so a reload requested during those calls stays
  // pending instead of being wiped out at the end.
  needsReload_ = false;
  auto ds = dataSource();
  int sections = ds ? ds->numberOfSectionsInCollectionView(*this) : 0;
  if (sections < 0) {
    reportError("the data source gave " + std::to_string(sections) + " sections; using 0");
    sections = 0;
  }
  counts_.assign(sections, 0);
  for (int s = 0; s < sections; ++s) {
    int items = ds->numberOfItemsInSection(*this, s);
    if (items < 0) {
      reportError("the data source gave " + std::to_string(items) + " items in section " + std::to_string(s) +
                  "; using 0");
      items = 0;
    }
    counts_[s] = items;
  }
  if (layout_) {
    layout_->collectionView_ = std::static_pointer_cast<CollectionView>(weak_from_this().lock());
    // The counts are complete and the link to the view is set before this call, so a layout that
    // asks the view for its numbers gets the new ones. The content size can only be read
    // afterwards.
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
  }
  cellsStale_ = true;
  setNeedsLayout();
}

void CollectionView::ensureModel() {
  if (needsReload_ || (layout_ && !layout_->isValid())) rebuildModel();
}

void CollectionView::ensureCells() {
  ensureModel();
  if (cellsStale_) layoutVisible();
}

void CollectionView::reloadData() {
  auto keep = weak_from_this().lock();
  // The cells are moved to a local map first because retireCell calls the delegate, which may call
  // back into this view; the loop then doesn't run over a map that is changing. The selection is
  // dropped too, as old paths may now mean other items.
  auto shown = std::move(visible_);
  visible_.clear();
  for (auto& [path, cell] : shown) retireCell(path, cell);
  for (auto& [key, view] : supplementary_) {
    view->removeFromSuperview();
    supplementaryViews_.enqueue({key.first, view->reuseIdentifier()}, view);
  }
  supplementary_.clear();
  selected_.clear();
  rebuildModel();
}

void CollectionView::retireCell(const IndexPath& path, const std::shared_ptr<CollectionViewCell>& cell) {
  cell->removeFromSuperview();
  // The delegate is told while the cell still shows its selected state. Clearing that state
  // afterwards leaves selected_ alone, so an item that scrolls out and back in is selected again.
  if (auto d = collectionDelegate()) d->didEndDisplayingCell(*this, *cell, path);
  cell->setSelected(false);
  cells_.enqueue(cell->reuseIdentifier(), cell);
}

void CollectionView::layoutVisible() {
  // Callbacks to the data source and delegate below can lead back here, and a nested pass would
  // change the maps being walked, so it returns at once.
  if (layingOut_ || !layout_ || weak_from_this().expired()) return;
  layingOut_ = true;
  auto keep = weak_from_this().lock();
  cellsStale_ = false;
  Rect viewport{contentOffset(), bounds().size};
  auto elements = layout_->layoutAttributesForElementsInRect(viewport);
  // Retiring comes before asking for new cells so that one pass can reuse them: when the viewport
  // moves from items 0-5 to 2-7, the cells of 0 and 1 are queued in time to serve 6 and 7 if the
  // identifiers match.
  std::set<IndexPath> wanted;
  std::set<std::pair<std::string, IndexPath>> wantedSupplementary;
  for (const auto& e : elements) {
    if (e.isCell()) {
      wanted.insert(e.indexPath);
    } else {
      wantedSupplementary.insert({e.kind, e.indexPath});
    }
  }
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    // Path and cell are copied and the entry erased before retireCell, because erasing destroys
    // the key, and the delegate should no longer find the cell among the visible ones.
    auto path = it->first;
    auto cell = it->second;
    it = visible_.erase(it);
    retireCell(path, cell);
  }
  for (auto it = supplementary_.begin(); it != supplementary_.end();) {
    if (wantedSupplementary.count(it->first)) {
      ++it;
      continue;
    }
    it->second->removeFromSuperview();
    supplementaryViews_.enqueue({it->first.first, it->second->reuseIdentifier()}, it->second);
    it = supplementary_.erase(it);
  }
  auto ds = dataSource();
  bool added = false;
  for (const auto& e : elements) {
    if (e.isCell()) {
      auto it = visible_.find(e.indexPath);
      if (it != visible_.end()) {
        // A cell that stays only gets its new frame; the data source isn't asked for it again.
        it->second->setFrame(e.frame);
        continue;
      }
      std::shared_ptr<CollectionViewCell> cell = ds ? ds->cellForItemAtIndexPath(*this, e.indexPath) : nullptr;
      if (!cell) {
        reportError("the data source gave no cell for item " + toString(e.indexPath) + "; showing an empty one");
        cell = CollectionViewCell::create();
      }
      cell->setFrame(e.frame);
      cell->setSelected(selected_.count(e.indexPath) > 0);
      visible_[e.indexPath] = cell;
      addSubview(cell);
      added = true;
      // Comes after the cell is recorded and added, so a delegate that looks the cell up by path
      // finds it.
      if (auto d = collectionDelegate()) d->willDisplayCell(*this, *cell, e.indexPath);
    } else {
      auto key = std::make_pair(e.kind, e.indexPath);
      auto it = supplementary_.find(key);
      if (it != supplementary_.end()) {
        it->second->setFrame(e.frame);
        continue;
      }
      auto view = ds ? ds->viewForSupplementaryElementOfKind(*this, e.kind, e.indexPath) : nullptr;
      // No view is allowed here, unlike for cells. Nothing is recorded, so the data source is
      // asked again on the next pass.
      if (!view) continue;
      view->setFrame(e.frame);
      supplementary_[key] = view;
      addSubview(view);
      added = true;
    }
  }
  // New subviews land on top in order of arrival. Raising the cells in path order and then the
  // supplementary views restores a fixed stacking, with headers and footers above the cells.
  if (added) {
    for (auto& [path, cell] : visible_) bringSubviewToFront(cell);
    for (auto& [key, view] : supplementary_) bringSubviewToFront(view);
  }
  cells_.shown(visible_.size());
  supplementaryViews_.shown(supplementary_.size());
  if (backgroundView_) backgroundView_->setFrame({contentOffset(), bounds().size});
  layingOut_ = false;
}

void CollectionView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensureRecognizers();
  if (layout_ &&
      !(layout_->collectionViewContentSize().width == 0 && layout_->collectionViewContentSize().height == 0)) {
    // A new width or height changes where the lines break.
    bool vertical = layout_->scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Vertical;
    Size content = layout_->collectionViewContentSize();
    // Compares the side that doesn't scroll. A vertical layout prepared at width 320 in a view now
    // 480 wide is marked invalid, and ensureModel then prepares it again before the cells are
    // placed.
    if ((vertical ? content.width : content.height) != (vertical ? bounds().width() : bounds().height()))
      layout_->valid_ = false;
  }
  ensureModel();
  layoutVisible();
}

void CollectionView::didChangeContentOffset() {
  // While a reload is pending the old paths may no longer exist, so cells wait for the layout pass
  // that reads the new counts. Otherwise they follow the scrolling at once.
  if (needsReload_ || weak_from_this().expired()) return;
  layoutVisible();
}

void CollectionView::didMoveToSuperview() {
  ScrollView::didMoveToSuperview();
  ensureRecognizers();
}

void CollectionView::didMoveToWindow() {
  ScrollView::didMoveToWindow();
  ensureRecognizers();
}

void CollectionView::ensureRecognizers() {
  // Installing needs a shared owner, which the constructor doesn't have yet, so the layout and
  // move hooks each try it.
  if (weak_from_this().expired()) return;
  tap_.install(*this, [](View& grid, Point location) {
    auto& self = static_cast<CollectionView&>(grid);
    if (auto path = self.indexPathForItemAtPoint(location)) self.userSelect(*path);
  });
}

// A tap consults the delegate at each step and reports the outcome, which selectItemAtIndexPath
// doesn't do. With multiple selection, a tap on a selected item deselects it; with single
// selection, it stays selected and is reported as selected again.
void CollectionView::userSelect(const IndexPath& path) {
  if (!allowsSelection_ || !validItem(path)) return;
  auto keep = weak_from_this().lock();
  auto d = collectionDelegate();
  if (d && !d->shouldHighlightItemAtIndexPath(*this, path)) return;
  if (allowsMultipleSelection_ && selected_.count(path)) {
    if (d && !d->shouldDeselectItemAtIndexPath(*this, path)) return;
    deselectItemAtIndexPath(path, false);
    if (d) d->didDeselectItemAtIndexPath(*this, path);
    return;
  }
  if (d && !d->shouldSelectItemAtIndexPath(*this, path)) return;
  if (!allowsMultipleSelection_) {
    for (const auto& old : indexPathsForSelectedItems()) {
      if (old == path) continue;
      deselectItemAtIndexPath(old, false);
      if (d) d->didDeselectItemAtIndexPath(*this, old);
    }
  }
  selected_.insert(path);
  if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(true);
  if (d) d->didSelectItemAtIndexPath(*this, path);
}

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                           ScrollPosition position) {
  // Brings the counts up to date first, so that a path is checked against the current data. No
  // path at all means deselecting everything.
  ensureModel();
  if (!path) {
    for (const auto& old : indexPathsForSelectedItems()) deselectItemAtIndexPath(old, animated);
    return;
  }
  if (!validItem(*path)) {
    reportError("cannot select item " + toString(*path) + ": no such item");
    return;
  }
  if (!allowsMultipleSelection_)
    for (const auto& old : indexPathsForSelectedItems())
      if (old != *path) deselectItemAtIndexPath(old, animated);
  selected_.insert(*path);
  if (auto it = visible_.find(*path); it != visible_.end()) it->second->setSelected(true);
  if (position != ScrollPosition::None) scrollToItemAtIndexPath(*path, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path, bool) {
  // A path that wasn't selected ends here. An item out of view has no cell to update, and its next
  // cell takes the state from selected_.
  if (!selected_.erase(path)) return;
  if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(false);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  // Catches up on pending work first, so a call right after reloadData sees the new cells rather
  // than an empty list.
  ensureCells();
  std::vector<std::shared_ptr<CollectionViewCell>> out;
  for (auto& [path, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  ensureCells();
  std::vector<IndexPath> out;
  for (auto& [path, cell] : visible_) out.push_back(path);
  return out;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path) {
  ensureCells();
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  for (const auto& [path, shown] : visible_)
    if (shown.get() == &cell) return path;
  return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
  ensureModel();
  if (!layout_) return std::nullopt;
  // The probe is one unit wide and high, so it can also touch a neighbour: at x = 99.5 it reaches
  // a cell that starts at 100. The contains test rules that one out.
  for (const auto& e : layout_->layoutAttributesForElementsInRect({p.x, p.y, 1, 1}))
    if (e.isCell() && e.frame.contains(p)) return e.indexPath;
  return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) {
  ensureModel();
  return layout_ ? layout_->layoutAttributesForItemAtIndexPath(path) : std::nullopt;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, ScrollPosition position, bool animated) {
  auto attributes = layoutAttributesForItemAtIndexPath(path);
  if (!attributes) {
    reportError("cannot scroll to item " + toString(path) + ": no such item");
    return;
  }
  Rect f = attributes->frame;
  Size size = bounds().size;
  const EdgeInsets& insets = contentInset();
  Point offset = contentOffset();
  // Only the axis named by the position changes. With an item from y = 500 to 600 and a height of
  // 480, Top with an inset of 64 gives 436, and Bottom with an inset of 50 gives 600 - 480 + 50 =
  // 170, leaving the item's end 50 above the view's edge.
  switch (position) {
    case ScrollPosition::Top:
      offset.y = f.minY() - insets.top;
      break;
    case ScrollPosition::CenteredVertically:
      offset.y = f.midY() - size.height / 2;
      break;
    case ScrollPosition::Bottom:
      offset.y = f.maxY() - size.height + insets.bottom;
      break;
    case ScrollPosition::Left:
      offset.x = f.minX() - insets.left;
      break;
    case ScrollPosition::CenteredHorizontally:
      offset.x = f.midX() - size.width / 2;
      break;
    case ScrollPosition::Right:
      offset.x = f.maxX() - size.width + insets.right;
      break;
    case ScrollPosition::None:
      scrollRectToVisible(f, animated);
      return;
  }
  Point min = minimumContentOffset(), max = maximumContentOffset();
  // Items near either end of the content can't reach the wanted place, so the offset stops at the
  // scrolling limits.
  offset = {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
  setContentOffset(offset, animated);
}

bool CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  // Must run before the updates change the data, so that counts_ holds the old numbers the changes
  // are measured against.
  ensureModel();
  batch_.begin();
  if (updates) updates();
  auto update = batch_.end();
  bool applied = update ? applyUpdate(*update) : true;
  // Called before this method returns, with false when the changes didn't fit the data and a
  // reload took their place.
  if (completion) completion(applied);
  return applied;
}

// The insert, delete, reload and move methods all pass through here, so a change applied on its
// own goes through the same applyUpdate as a batch. Items are stored in the update's row fields.
void CollectionView::record(const std::function<void(ListUpdate&)>& change) {
  batch_.record(change, [this](ListUpdate& update) {
    ensureModel();
    applyUpdate(update);
  });
}

void CollectionView::insertSections(const std::vector<int>& sections) {
  record([&](ListUpdate& u) { u.insertSections.insert(sections.begin(), sections.end()); });
}

void CollectionView::deleteSections(const std::vector<int>& sections) {
  record([&](ListUpdate& u) { u.deleteSections.insert(sections.begin(), sections.end()); });
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
  record([&](ListUpdate& u) { u.reloadSections.insert(sections.begin(), sections.end()); });
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  record([&](ListUpdate& u) { u.insertRows.insert(paths.begin(), paths.end()); });
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  record([&](ListUpdate& u) { u.deleteRows.insert(paths.begin(), paths.end()); });
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  record([&](ListUpdate& u) { u.reloadRows.insert(paths.begin(), paths.end()); });
}

void CollectionView::moveItemAtIndexPath(const IndexPath& from, const IndexPath& to) {
  record([&](ListUpdate& u) { u.moves.emplace_back(from, to); });
}

bool CollectionView::applyUpdate(ListUpdate& u) {
  auto keep = weak_from_this().lock();
  auto ds = dataSource();
  int sections = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
  std::vector<int> counts(sections, 0);
  for (int s = 0; s < sections; ++s) counts[s] = ds->numberOfItemsInSection(*this, s);
  // The old counts plus the recorded changes must give the new ones: a section of 5 with one item
  // inserted and two deleted has to report 4. A mismatch leads to a full reload, which also clears
  // the selection.
  if (auto why = u.check(counts_, counts, "item")) {
    reportError("invalid update: " + *why + "; reloading instead");
    reloadData();
    return false;
  }
  ListBatch::carryThrough<CollectionViewCell>(
      u, visible_, selected_,
      [this](const IndexPath& path, const std::shared_ptr<CollectionViewCell>& cell) { retireCell(path, cell); });
  // Headers and footers aren't carried through the update; they return to their queues and are
  // asked for again by layoutVisible.
  for (auto& [key, view] : supplementary_) {
    view->removeFromSuperview();
    supplementaryViews_.enqueue({key.first, view->reuseIdentifier()}, view);
  }
  supplementary_.clear();
  rebuildModel();
  // The model is rebuilt by now, so this pass moves the cells that were kept to their new frames,
  // animated only when the view is in a window.
  if (window()) {
    View::animate(kAnimationDuration, [this] { layoutVisible(); });
  } else {
    layoutVisible();
  }
  return true;
}

}  // namespace ui
