// The table view's layout: the counts and heights it asks, the rows' geometry, and the cells,
// section views and index it places for what the viewport shows.

#include "ui/TableView.h"

#include <algorithm>
#include <utility>

#include "ui/TableViewHeaderFooterView.h"
#include "ui/TableViewIndex.h"
#include "ui/TableViewModel.h"

namespace ui {

void TableView::ensureModel() {
  if (needsReload_) rebuildModel();
}

double TableView::askRowHeight(const IndexPath& path) {
  auto d = tableDelegate();
  double height = rowHeight_;
  if (d) {
    if (auto given = d->heightForRowAtIndexPath(*this, path)) height = *given;
  }
  // Negated so that NaN, which fails every comparison, is caught along with negative heights.
  if (!(height >= 0)) {
    reportError("negative height " + formatNumber(height) + " for row " + toString(path) + "; using 0");
    return 0;
  }
  return height;
}

// The delegate's height comes first, then the table's own. A plain table without a height of its
// own gives a titled section kPlainSectionHeight and an untitled one 0. The titles are read from
// the model, so appendSection must have run for this section.
double TableView::askSectionHeight(int section, bool header) {
  auto d = tableDelegate();
  std::optional<double> given;
  if (d) given = header ? d->heightForHeaderInSection(*this, section) : d->heightForFooterInSection(*this, section);
  bool titled = header ? model_->headerTitles[section].has_value() : model_->footerTitles[section].has_value();
  double fallback;
  if (style_ == Style::Grouped) {
    fallback = header ? sectionHeaderHeight() : sectionFooterHeight();
  } else {
    auto own = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    fallback = own.value_or(titled ? kPlainSectionHeight : 0);
  }
  // In a grouped table a delegate's 0 counts as no answer and takes the fallback; in a plain table
  // it stands, and placeSectionViews then shows no view.
  if (!given || (style_ == Style::Grouped && *given == 0)) return fallback;
  if (!(*given >= 0)) {
    reportError("negative " + std::string(header ? "header" : "footer") + " height " + formatNumber(*given) +
                " in section " + std::to_string(section) + "; using 0");
    return 0;
  }
  return *given;
}

void TableView::rebuildModel() {
  // Cleared before the data source is asked, so that a call from it back into ensureModel does not
  // start a second rebuild.
  needsReload_ = false;
  // Keeps the table alive while the data source and delegate run, should they drop its last owner.
  auto keep = weak_from_this().lock();
  auto ds = dataSource();
  Model& m = *model_;
  int sections = ds ? ds->numberOfSections(*this) : 0;
  if (sections < 0) {
    reportError("the data source gave " + std::to_string(sections) + " sections; using 0");
    sections = 0;
  }
  m.rows.clear();
  m.start.clear();
  m.headerTitles.clear();
  m.footerTitles.clear();
  m.heights.clear();
  m.measured.clear();
  // Every count first: a height asked may look at any section's rows.
  for (int s = 0; s < sections; ++s)
    appendSection(askRows(s), ds->titleForHeaderInSection(*this, s), ds->titleForFooterInSection(*this, s));
  for (int s = 0; s < sections; ++s) askSectionHeights(s);
  m.buildFrom(0);
  didChangeRows();
}

int TableView::askRows(int section) {
  auto ds = dataSource();
  const int rows = ds ? ds->numberOfRowsInSection(*this, section) : 0;
  if (rows >= 0) return rows;
  reportError("the data source gave " + std::to_string(rows) + " rows in section " + std::to_string(section) +
              "; using 0");
  return 0;
}

// Adds a section's items at the end in the order header, rows, footer, so 3 rows take 5 items. The
// heights start at 0 and unmeasured, and the tree is left alone: the caller must fill in the
// heights and then call buildFrom.
void TableView::appendSection(int rows, std::optional<std::string> header, std::optional<std::string> footer) {
  Model& m = *model_;
  m.start.push_back(m.heights.size());
  m.rows.push_back(rows);
  m.headerTitles.push_back(std::move(header));
  m.footerTitles.push_back(std::move(footer));
  m.heights.resize(m.heights.size() + static_cast<std::size_t>(rows) + 2, 0);
  m.measured.resize(m.heights.size(), 0);
}

// An estimate, from the delegate or else from estimatedRowHeight_, stands in for the height and
// leaves the row unmeasured; layoutVisible asks the real height once the row comes into view. With
// no estimate the real height is asked at once. The height is written past the tree, so buildFrom
// must follow.
void TableView::askRowHeightAt(const IndexPath& path) {
  Model& m = *model_;
  const std::size_t item = m.rowItem(path.section, path.row);
  std::optional<double> estimate;
  if (auto d = tableDelegate()) estimate = d->estimatedHeightForRowAtIndexPath(*this, path);
  if (!estimate && estimatedRowHeight_ > 0) estimate = estimatedRowHeight_;
  if (estimate) {
    m.heights[item] = std::max(0.0, *estimate);
    m.measured[item] = 0;
  } else {
    m.heights[item] = askRowHeight(path);
    m.measured[item] = 1;
  }
}

void TableView::askSectionHeights(int section) {
  Model& m = *model_;
  m.heights[m.headerItem(section)] = askSectionHeight(section, true);
  m.measured[m.headerItem(section)] = 1;
  for (int r = 0; r < m.rows[static_cast<std::size_t>(section)]; ++r) askRowHeightAt({section, r});
  m.heights[m.footerItem(section)] = askSectionHeight(section, false);
  m.measured[m.footerItem(section)] = 1;
}

// The common end of a full rebuild and an update. The tree must be built by now, since
// updateContentSize reads its total.
void TableView::didChangeRows() {
  auto ds = dataSource();
  indexTitles_ = ds ? ds->sectionIndexTitles(*this) : std::vector<std::string>{};
  cellsStale_ = true;
  updateContentSize();
  setNeedsLayout();
  didRebuildRows();
}

// Works in four steps whose order matters: plan each section against the old model, copy the old
// values out, cut the model back and append the sections anew, then carry or ask each height. The
// sums are rebuilt last, from the first item that may differ.
void TableView::updateModel(ListUpdate& u) {
  auto ds = dataSource();
  Model& m = *model_;
  // The sections ahead of the first the update changes stand as they stood, their items, titles
  // and sums alike; what follows is laid out again from what it was, and only the new and the
  // reloaded are asked.
  const int first = u.firstChangedSection();
  const auto firstSection = static_cast<std::size_t>(first);
  // When the first change lies past the last section, no old item follows it and the cut falls at
  // the end.
  const std::size_t firstItem = firstSection < m.start.size() ? m.start[firstSection] : m.size();
  // Each section from the first changed on, as the update says it (read before the model
  // changes, which the update reads): the section it was (none for a new or reloaded one), its
  // rows, how many of its first rows stand as they stood, and the item before the update of
  // each row after those that it carries.
  struct Plan {
    int before = -1;
    int rows = 0;
    int unmoved = 0;
    std::vector<std::pair<int, std::size_t>> carried;  // (row, old item)
  };
  std::vector<Plan> plans;
  plans.reserve(static_cast<std::size_t>(std::max(0, u.sectionsAfter() - first)));
  for (int s = first; s < u.sectionsAfter(); ++s) {
    Plan& plan = plans.emplace_back();
    plan.rows = u.rowsAfter(s);
    const int before = u.sectionBefore(s);
    // Leaving `before` at -1 sends a new or reloaded section down the path that asks its titles
    // and all its heights.
    if (before < 0 || u.reloadSections.count(before)) continue;
    plan.before = before;
    const int rowsBefore = m.rows[static_cast<std::size_t>(before)];
    // The rows ahead of the first the update deletes, reloads, moves or puts in stay where they
    // were; each one after it is carried from where it was, and the rest asked.
    plan.unmoved = std::min(rowsBefore, plan.rows);
    // These paths name rows as they were, so they are looked up by the old section; lower_bound
    // from row 0 finds the first of them in that section.
    for (const auto* changed : {&u.deleteRows, &u.reloadRows})
      if (const auto q = changed->lower_bound({before, 0}); q != changed->end() && q->section == before)
        plan.unmoved = std::min(plan.unmoved, q->row);
    // Inserted rows are named by their place after the update, hence s here. With 5 rows, deleting
    // row 3 and inserting at row 1 takes unmoved from 5 to 3 to 1; old rows 1, 2 and 4 are then
    // carried to 2, 3 and 4, and row 1 is asked.
    if (const auto q = u.insertRows.lower_bound({s, 0}); q != u.insertRows.end() && q->section == s)
      plan.unmoved = std::min(plan.unmoved, q->row);
    for (const auto& [moved, target] : u.moves) {
      if (moved.section == before) plan.unmoved = std::min(plan.unmoved, moved.row);
      if (target.section == s) plan.unmoved = std::min(plan.unmoved, target.row);
    }
    // Records where an old row's height goes. A row that the update maps nowhere, or into another
    // section, is left out of this plan.
    const auto carry = [&](const IndexPath& old) {
      if (const auto after = u.map(old); after && after->section == s)
        plan.carried.emplace_back(after->row, m.rowItem(old.section, old.row));
    };
    for (int r = plan.unmoved; r < rowsBefore; ++r) carry({before, r});
    // Rows coming in from other sections are not met by the loop above, which walks only this
    // section's old rows.
    for (const auto& [moved, target] : u.moves)
      if (target.section == s && moved.section != before) carry(moved);
  }
  const auto fromFirst = [firstSection](auto& values) {
    return values.begin() + static_cast<std::ptrdiff_t>(firstSection);
  };
  const std::vector<std::size_t> oldStart(fromFirst(m.start), m.start.end());
  // The titles are moved out, not copied; the emptied strings left in the model are cut off by the
  // resizes below.
  std::vector<std::optional<std::string>> oldHeaders(std::make_move_iterator(fromFirst(m.headerTitles)),
                                                     std::make_move_iterator(m.headerTitles.end()));
  std::vector<std::optional<std::string>> oldFooters(std::make_move_iterator(fromFirst(m.footerTitles)),
                                                     std::make_move_iterator(m.footerTitles.end()));
  const std::vector<int> oldRows(fromFirst(m.rows), m.rows.end());
  const auto firstOld = static_cast<std::ptrdiff_t>(firstItem);
  const std::vector<double> oldHeights(m.heights.begin() + firstOld, m.heights.end());
  const std::vector<char> oldMeasured(m.measured.begin() + firstOld, m.measured.end());
  // Old item numbers count from the start of the whole model, but the copies begin at firstItem:
  // with firstItem 10, old item 12 is at index 2. An item before firstItem must not be passed, as
  // the unsigned subtraction would wrap. The measured mark travels along, so an estimate stays an
  // estimate.
  const auto carry = [&](std::size_t item, std::size_t old) {
    m.heights[item] = oldHeights[old - firstItem];
    m.measured[item] = oldMeasured[old - firstItem];
  };
  // Only after the copies above are taken: this drops everything from the first changed section
  // on, and appendSection continues from the cut.
  m.rows.resize(firstSection);
  m.start.resize(firstSection);
  m.headerTitles.resize(firstSection);
  m.footerTitles.resize(firstSection);
  m.heights.resize(firstItem);
  m.measured.resize(firstItem);
  // Every count first: a height asked may look at any section's rows.
  for (int s = first; s < u.sectionsAfter(); ++s) {
    const Plan& plan = plans[static_cast<std::size_t>(s - first)];
    if (plan.before < 0) {
      appendSection(plan.rows, ds->titleForHeaderInSection(*this, s), ds->titleForFooterInSection(*this, s));
    } else {
      const auto old = static_cast<std::size_t>(plan.before - first);
      appendSection(plan.rows, std::move(oldHeaders[old]), std::move(oldFooters[old]));
    }
  }
  // Items before `kept` have the same number and height as before the update, so buildFrom can
  // leave their sums alone.
  std::size_t kept = firstItem;
  for (int s = first; s < u.sectionsAfter(); ++s) {
    const Plan& plan = plans[static_cast<std::size_t>(s - first)];
    if (plan.before < 0) {
      askSectionHeights(s);
      continue;
    }
    const auto old = static_cast<std::size_t>(plan.before - first);
    carry(m.headerItem(s), oldStart[old]);
    carry(m.footerItem(s), oldStart[old] + 1 + static_cast<std::size_t>(oldRows[old]));
    for (int r = 0; r < plan.unmoved; ++r) carry(m.rowItem(s, r), oldStart[old] + 1 + static_cast<std::size_t>(r));
    // Marks the rows from unmoved on that got an old height; those still 0 afterwards are the ones
    // to ask.
    std::vector<char> placed(static_cast<std::size_t>(plan.rows - plan.unmoved), 0);
    for (const auto& [row, item] : plan.carried) {
      carry(m.rowItem(s, row), item);
      placed[static_cast<std::size_t>(row - plan.unmoved)] = 1;
    }
    for (int r = plan.unmoved; r < plan.rows; ++r)
      if (!placed[static_cast<std::size_t>(r - plan.unmoved)]) askRowHeightAt({s, r});
    // If the first changed section is still the same section, its header and unmoved rows stand
    // too. With its header at item 10 and 3 unmoved rows, the sums are rebuilt from item 14 on.
    if (s == first && plan.before == first) kept = m.rowItem(s, plan.unmoved);
  }
  m.buildFrom(kept);
  didChangeRows();
}

// Needs a built tree. The model's top already stands for the table header view, so only the footer
// view is added here.
void TableView::updateContentSize() {
  double height = model_->top + model_->total() + (tableFooterView_ ? tableFooterView_->frame().height() : 0);
  setContentSize({bounds().width(), height});
}

Rect TableView::rectForSection(int section) const {
  if (!validSection(section)) return {};
  const Model& m = *model_;
  double top = m.prefix(m.headerItem(section));
  // The + 1 takes the footer in: a header of 20, two rows of 44 and a footer of 10, starting at
  // item 0, give prefix(4), or 118.
  double bottom = m.prefix(m.footerItem(section) + 1);
  return {0, m.top + top, bounds().width(), bottom - top};
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (!validSection(section)) return {};
  const Model& m = *model_;
  std::size_t item = m.headerItem(section);
  return {0, m.top + m.prefix(item), bounds().width(), m.heights[item]};
}

Rect TableView::rectForFooterInSection(int section) const {
  if (!validSection(section)) return {};
  const Model& m = *model_;
  std::size_t item = m.footerItem(section);
  return {0, m.top + m.prefix(item), bounds().width(), m.heights[item]};
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const {
  if (!validRow(path)) return {};
  const Model& m = *model_;
  std::size_t item = m.rowItem(path.section, path.row);
  return {0, m.top + m.prefix(item), bounds().width(), m.heights[item]};
}

// Only y counts. A point on the table header view, a section header or footer, or below the last
// item gives no path. An edge shared by two rows belongs to the lower one: with rows at 0 to 44
// and 44 to 88, y 44 finds the second. Items of height 0 are never found.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  const Model& m = *model_;
  if (m.size() == 0 || p.y < m.top) return std::nullopt;
  std::size_t item = m.find(p.y - m.top);
  if (item >= m.size()) return std::nullopt;
  int s = m.sectionOf(item);
  if (s < 0) return std::nullopt;
  if (item == m.headerItem(s) || item == m.footerItem(s)) return std::nullopt;
  // Takes off the header's item and the header itself: with the header at item 10, item 13 is row
  // 2.
  return IndexPath{s, static_cast<int>(item - m.headerItem(s) - 1)};
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) const {
  std::vector<IndexPath> out;
  const Model& m = *model_;
  if (m.size() == 0) return out;
  // A rectangle that begins above the first item, such as over the table header view, starts the
  // walk at item 0.
  std::size_t item = m.find(std::max(0.0, rect.minY() - m.top));
  for (; item < m.size(); ++item) {
    double top = m.top + m.prefix(item);
    // Tops never decrease from item to item, so nothing further down can reach the rectangle; a
    // row that merely touches its bottom edge is left out.
    if (top >= rect.maxY()) break;
    int s = m.sectionOf(item);
    if (item != m.headerItem(s) && item != m.footerItem(s) && m.heights[item] > 0)
      out.push_back({s, static_cast<int>(item - m.headerItem(s) - 1)});
  }
  return out;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, ScrollPosition position, bool animated) {
  ensureModel();
  if (!validRow(path)) {
    reportError("cannot scroll to row " + toString(path) + ": no such row");
    return;
  }
  Rect row = rectForRowAtIndexPath(path);
  const EdgeInsets& insets = contentInset();
  double height = bounds().height();
  Point offset = contentOffset();
  switch (position) {
    case ScrollPosition::Top:
      offset.y = row.minY() - insets.top;
      break;
    case ScrollPosition::Middle:
      // Centres the row in the part the insets leave free. With height 600, top inset 64 and
      // bottom inset 36 that part's middle is 314 below the offset, so a row centred at 1000 gives
      // offset 686.
      offset.y = row.midY() - (height - insets.bottom + insets.top) / 2;
      break;
    case ScrollPosition::Bottom:
      offset.y = row.maxY() - height + insets.bottom;
      break;
    case ScrollPosition::None:
      // Moves no further than needed: a row cut off above goes to the top edge, one cut off below
      // to the bottom edge, and one in full view stays. When a row sticks out at both ends, its
      // top wins.
      if (row.minY() < offset.y + insets.top) {
        offset.y = row.minY() - insets.top;
      } else if (row.maxY() > offset.y + height - insets.bottom) {
        offset.y = row.maxY() - height + insets.bottom;
      }
      break;
  }
  // A row near either end of the content may not reach the position asked, as the offset stops at
  // the scroll limits.
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset, animated);
}

// Keeps the views of sections in the range, retires the others, then makes and places what is
// missing. layoutVisible passes 0 and -1 when it finds no items to show, which removes every
// section view.
void TableView::placeSectionViews(int firstSection, int lastSection) {
  const Model& m = *model_;
  // Section views out of range leave.
  for (auto it = sectionViews_.begin(); it != sectionViews_.end();) {
    int s = it->first.first;
    bool keep = s >= firstSection && s <= lastSection && validSection(s) &&
                m.heights[it->first.second ? m.headerItem(s) : m.footerItem(s)] > 0;
    if (keep) {
      ++it;
      continue;
    }
    it->second->removeFromSuperview();
    // Only a header or footer view with a reuse identifier goes back to the pool; any other is let
    // go.
    if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(it->second);
        hf && !hf->reuseIdentifier().empty())
      headerFooterViews_.enqueue(hf->reuseIdentifier(), hf);
    it = sectionViews_.erase(it);
  }
  double visibleTop = contentOffset().y + contentInset().top;
  for (int s = firstSection; s <= lastSection; ++s) {
    if (!validSection(s)) continue;
    for (bool header : {true, false}) {
      Rect rect = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
      if (rect.height() <= 0) continue;
      auto key = std::make_pair(s, header);
      auto it = sectionViews_.find(key);
      std::shared_ptr<View> view;
      if (it != sectionViews_.end()) {
        view = it->second;
      } else {
        view = makeSectionView(s, header);
        // Nothing is stored for a section without a view, so it is asked for again at the next
        // layout.
        if (!view) continue;
        sectionViews_[key] = view;
      }
      if (header && style_ == Style::Plain) {
        // A plain table keeps the header of the section at the top in view until its end pushes it away.
        double end = rectForFooterInSection(s).minY();
        // For a section from 100 with a header of 20 and its footer at 400: at visibleTop 50 the
        // header sits at 100, at 200 it sits at 200, and at 390 it is held at 380, where the end
        // of the rows pushes it out.
        rect.origin.y = std::max(rect.minY(), std::min(visibleTop, end - rect.height()));
      }
      view->setFrame(rect);
      if (view->superview().get() != this) addSubview(view);
    }
  }
}

void TableView::placeIndex() {
  if (indexTitles_.empty()) {
    if (index_) index_->removeFromSuperview();
    index_.reset();
    return;
  }
  // The index takes a weak pointer, so table and index do not keep each other alive.
  if (!index_) index_ = std::make_shared<TableViewIndex>(std::static_pointer_cast<TableView>(weak_from_this().lock()));
  index_->setTitles(indexTitles_);
  // Placed by the content offset, so the index stays at the viewport's right edge while the rows
  // scroll under it.
  index_->setFrame({contentOffset().x + bounds().width() - TableViewIndex::kWidth, contentOffset().y,
                    TableViewIndex::kWidth, bounds().height()});
  if (index_->superview().get() != this) addSubview(index_);
}

// Brings cells and section views in line with the viewport: find the rows to show, measuring
// estimated ones on the way, retire cells that left, place or make the rest, then restack. Needs
// an up-to-date model, which layoutSubviews and didChangeContentOffset see to.
void TableView::layoutVisible() {
  // A change of offset during the pass comes back here through didChangeContentOffset, and the
  // flag turns it away. A table that no shared_ptr owns is not laid out either, as placeIndex
  // needs one.
  if (layingOut_ || weak_from_this().expired()) return;
  layingOut_ = true;
  auto keep = weak_from_this().lock();
  cellsStale_ = false;
  Model& m = *model_;
  double width = bounds().width();
  double viewTop = contentOffset().y, viewBottom = viewTop + bounds().height();

  std::vector<IndexPath> wanted;
  int firstSection = 0, lastSection = -1;
  if (m.size() > 0 && bounds().height() > 0) {
    std::size_t item = m.find(std::max(0.0, viewTop - m.top));
    // Scrolled past the last item, the walk starts at that item, so the last section still counts
    // as in range.
    if (item >= m.size()) item = m.size() - 1;
    firstSection = lastSection = m.sectionOf(item);
    for (; item < m.size(); ++item) {
      int s = m.sectionOf(item);
      double top = m.top + m.prefix(item);
      if (top >= viewBottom && item > 0) break;
      // A row that had only an estimate gets its real height on coming into view. Model::set mends
      // the sums as well, so the tops read after it are right: an estimate of 44 that turns out to
      // be 60 moves all later items down by 16.
      if (item != m.headerItem(s) && item != m.footerItem(s) && !m.measured[item]) {
        m.measured[item] = 1;
        m.set(item, askRowHeight({s, static_cast<int>(item - m.headerItem(s) - 1)}));
      }
      lastSection = s;
      if (item == m.headerItem(s) || item == m.footerItem(s) || m.heights[item] <= 0) continue;
      // The real height may be less than the estimate that brought the row in: with viewTop 100, a
      // row at 90 estimated at 44 but really 8 high ends at 98 and is not shown.
      if (top + m.heights[item] <= viewTop) continue;
      wanted.push_back({s, static_cast<int>(item - m.headerItem(s) - 1)});
    }
    // Heights measured in the loop may have changed the total.
    updateContentSize();
  }

  // Rows that left the viewport go back to the pool before new ones are asked for.
  std::set<IndexPath> wantedSet(wanted.begin(), wanted.end());
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (wantedSet.count(it->first)) {
      ++it;
      continue;
    }
    // Path and cell are copied out because erasing destroys the entry; retireCell then runs with
    // the cell no longer in visible_.
    auto path = it->first;
    auto cell = it->second;
    it = visible_.erase(it);
    retireCell(path, cell, true);
  }
  bool added = false;
  for (const auto& path : wanted) {
    Rect rect = rectForRowAtIndexPath(path);
    rect.size.width = width;
    auto it = visible_.find(path);
    if (it != visible_.end()) {
      it->second->setFrame(rect);
      // A cell that stays is configured again at each pass, not just when it is made.
      configureCell(*it->second, path);
      continue;
    }
    auto cell = makeCell(path);
    cell->setFrame(rect);
    configureCell(*cell, path);
    visible_[path] = cell;
    addSubview(cell);
    added = true;
    // The delegate is told last, when the cell has its frame, is in visible_ and has been added to
    // the table.
    if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, path);
  }
  placeSectionViews(firstSection, lastSection);
  cells_.shown(visible_.size());
  headerFooterViews_.shown(sectionViews_.size());
  if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
  // Placed after the rows are measured, since the total may have changed in this pass.
  if (tableFooterView_) tableFooterView_->setFrame({0, m.top + m.total(), width, tableFooterView_->frame().height()});
  // The background covers the viewport, not the content, so it follows the offset.
  if (backgroundView_) backgroundView_->setFrame({contentOffset(), bounds().size});
  if (added) {
    // Rows in order, section views over them, the index over everything.
    for (auto& [path, cell] : visible_) bringSubviewToFront(cell);
    for (auto& [key, view] : sectionViews_) bringSubviewToFront(view);
  }
  placeIndex();
  // Done even when no cell was added, because placeSectionViews may have added a view of its own.
  if (index_) bringSubviewToFront(index_);
  layingOut_ = false;
}

// The model must be current before the content size is worked out from it, and both before the
// cells are placed.
void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensureRecognizers();
  ensureModel();
  if (!(contentSize().width == bounds().width())) updateContentSize();
  layoutVisible();
}

// Scrolling places cells at once, without waiting for a layout pass. With a reload due the old
// model is of no use, and the next layoutSubviews rebuilds it first.
void TableView::didChangeContentOffset() {
  if (needsReload_ || weak_from_this().expired()) return;
  // Dragging puts the delete confirmation away; an offset set while no drag is under way leaves
  // it.
  if (confirming_ && isDragging()) hideDeleteConfirmation();
  layoutVisible();
}

void TableView::didMoveToSuperview() {
  ScrollView::didMoveToSuperview();
  ensureRecognizers();
}

void TableView::didMoveToWindow() {
  ScrollView::didMoveToWindow();
  ensureRecognizers();
}

// Returns whether the title led somewhere. A valid section scrolls to its top; failing that, the
// search title goes to the top of the content, and any other title is reported.
bool TableView::selectSectionIndexTitle(int index) {
  ensureModel();
  if (index < 0 || index >= static_cast<int>(indexTitles_.size())) return false;
  auto ds = dataSource();
  if (!ds) return false;
  // A copy, so the title outlives a change of indexTitles_ made while the data source is being
  // asked.
  const std::string title = indexTitles_[index];
  int section = ds->sectionForSectionIndexTitle(*this, title, index);
  Point offset = contentOffset();
  if (validSection(section)) {
    offset.y = rectForSection(section).minY() - contentInset().top;
  } else if (title == kIndexSearch) {
    offset.y = minimumContentOffset().y;
  } else {
    reportError("index title \"" + title + "\" names section " + std::to_string(section) + ": no such section");
    return false;
  }
  // The last sections may be too short to reach the top edge, so the offset stops at the scroll
  // limit.
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset);
  return true;
}

}  // namespace ui
