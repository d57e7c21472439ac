#include "ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Log.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TableViewHeaderFooterView.h"
#include "ui/TableViewIndex.h"

namespace ui {

// Row geometry: every header, row and footer is one item; a Fenwick tree over their heights
// finds the item at an offset and the offset of an item in logarithmic time, so a table of
// any length lays out only what the viewport shows.
struct TableView::Model {
  std::vector<int> rows;
  std::vector<std::size_t> start;  // per section: the item of its header
  std::vector<double> heights;
  std::vector<char> measured;
  std::vector<double> tree;  // 1-based
  std::vector<std::optional<std::string>> headerTitles;
  std::vector<std::optional<std::string>> footerTitles;
  double top = 0;  // the table header view's height

  int sections() const { return static_cast<int>(rows.size()); }
  std::size_t headerItem(int s) const { return start[s]; }
  std::size_t rowItem(int s, int r) const { return start[s] + 1 + r; }
  std::size_t footerItem(int s) const { return start[s] + 1 + rows[s]; }
  std::size_t size() const { return heights.size(); }

  // Sums the tree again for the items from `kept` on; those before stand as they were, and
  // with them the sums over them alone. Each sum is its own item's height and its children's.
  void buildFrom(std::size_t kept) {
    tree.resize(heights.size() + 1);
    for (std::size_t i = kept + 1; i <= heights.size(); ++i) {
      double sum = heights[i - 1];
      const std::size_t span = i & (~i + 1);
      for (std::size_t child = 1; child < span; child *= 2) sum += tree[i - child];
      tree[i] = sum;
    }
  }
  void set(std::size_t item, double height) {
    double delta = height - heights[item];
    heights[item] = height;
    for (std::size_t i = item + 1; i < tree.size(); i += i & (~i + 1)) tree[i] += delta;
  }
  // Sum of the heights of items [0, item).
  double prefix(std::size_t item) const {
    double sum = 0;
    for (std::size_t i = item; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
  }
  double total() const { return prefix(heights.size()); }
  // The first item whose bottom lies below `y` (measured from the first item's top).
  std::size_t find(double y) const {
    std::size_t pos = 0;
    std::size_t step = 1;
    while (step * 2 <= heights.size()) step *= 2;
    double rest = y;
    for (; step > 0; step /= 2) {
      if (pos + step <= heights.size() && tree[pos + step] <= rest) {
        pos += step;
        rest -= tree[pos];
      }
    }
    return pos;
  }
  int sectionOf(std::size_t item) const {
    auto it = std::upper_bound(start.begin(), start.end(), item);
    return static_cast<int>(it - start.begin()) - 1;
  }
};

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
  if (auto strong = delegate.lock()) scroll = std::static_pointer_cast<ScrollViewDelegate>(strong);
  ScrollView::setDelegate(scroll);
  delegate_ = std::move(delegate);
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setRowHeight(double height) {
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
    tableHeaderView_->setFrame({0, 0, bounds().width(), f.height()});
    insertSubview(tableHeaderView_, 0);
  }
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
    backgroundView_->setFrame({contentOffset(), bounds().size});
    insertSubview(backgroundView_, 0);
  }
}

bool TableView::validSection(int section) const { return section >= 0 && section < model_->sections(); }

bool TableView::validRow(const IndexPath& path) const {
  return validSection(path.section) && path.row >= 0 && path.row < model_->rows[path.section];
}

int TableView::numberOfSections() const { return model_->sections(); }

int TableView::numberOfRowsInSection(int section) const { return validSection(section) ? model_->rows[section] : 0; }

void TableView::ensureModel() {
  if (needsReload_) rebuildModel();
}

void TableView::ensureCells() {
  ensureModel();
  if (cellsStale_) layoutVisible();
}

double TableView::askRowHeight(const IndexPath& path) {
  auto d = tableDelegate();
  double height = rowHeight_;
  if (d) {
    if (auto given = d->heightForRowAtIndexPath(*this, path)) height = *given;
  }
  if (!(height >= 0)) {
    reportError("negative height " + formatNumber(height) + " for row " + toString(path) + "; using 0");
    return 0;
  }
  return height;
}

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
  if (!given || (style_ == Style::Grouped && *given == 0)) return fallback;
  if (!(*given >= 0)) {
    reportError("negative " + std::string(header ? "header" : "footer") + " height " + formatNumber(*given) +
                " in section " + std::to_string(section) + "; using 0");
    return 0;
  }
  return *given;
}

void TableView::rebuildModel() {
  needsReload_ = false;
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

void TableView::appendSection(int rows, std::optional<std::string> header, std::optional<std::string> footer) {
  Model& m = *model_;
  m.start.push_back(m.heights.size());
  m.rows.push_back(rows);
  m.headerTitles.push_back(std::move(header));
  m.footerTitles.push_back(std::move(footer));
  m.heights.resize(m.heights.size() + static_cast<std::size_t>(rows) + 2, 0);
  m.measured.resize(m.heights.size(), 0);
}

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

void TableView::didChangeRows() {
  auto ds = dataSource();
  indexTitles_ = ds ? ds->sectionIndexTitles(*this) : std::vector<std::string>{};
  cellsStale_ = true;
  updateContentSize();
  setNeedsLayout();
  didRebuildRows();
}

void TableView::updateModel(ListUpdate& u) {
  auto ds = dataSource();
  Model& m = *model_;
  // The sections ahead of the first the update changes stand as they stood, their items, titles
  // and sums alike; what follows is laid out again from what it was, and only the new and the
  // reloaded are asked.
  const int first = u.firstChangedSection();
  const auto firstSection = static_cast<std::size_t>(first);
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
    if (before < 0 || u.reloadSections.count(before)) continue;
    plan.before = before;
    const int rowsBefore = m.rows[static_cast<std::size_t>(before)];
    // The rows ahead of the first the update deletes, reloads, moves or puts in stay where they
    // were; each one after it is carried from where it was, and the rest asked.
    plan.unmoved = std::min(rowsBefore, plan.rows);
    for (const auto* changed : {&u.deleteRows, &u.reloadRows})
      if (const auto q = changed->lower_bound({before, 0}); q != changed->end() && q->section == before)
        plan.unmoved = std::min(plan.unmoved, q->row);
    if (const auto q = u.insertRows.lower_bound({s, 0}); q != u.insertRows.end() && q->section == s)
      plan.unmoved = std::min(plan.unmoved, q->row);
    for (const auto& [moved, target] : u.moves) {
      if (moved.section == before) plan.unmoved = std::min(plan.unmoved, moved.row);
      if (target.section == s) plan.unmoved = std::min(plan.unmoved, target.row);
    }
    const auto carry = [&](const IndexPath& old) {
      if (const auto after = u.map(old); after && after->section == s)
        plan.carried.emplace_back(after->row, m.rowItem(old.section, old.row));
    };
    for (int r = plan.unmoved; r < rowsBefore; ++r) carry({before, r});
    for (const auto& [moved, target] : u.moves)
      if (target.section == s && moved.section != before) carry(moved);
  }
  const auto fromFirst = [firstSection](auto& values) {
    return values.begin() + static_cast<std::ptrdiff_t>(firstSection);
  };
  const std::vector<std::size_t> oldStart(fromFirst(m.start), m.start.end());
  std::vector<std::optional<std::string>> oldHeaders(std::make_move_iterator(fromFirst(m.headerTitles)),
                                                     std::make_move_iterator(m.headerTitles.end()));
  std::vector<std::optional<std::string>> oldFooters(std::make_move_iterator(fromFirst(m.footerTitles)),
                                                     std::make_move_iterator(m.footerTitles.end()));
  const std::vector<int> oldRows(fromFirst(m.rows), m.rows.end());
  const auto firstOld = static_cast<std::ptrdiff_t>(firstItem);
  const std::vector<double> oldHeights(m.heights.begin() + firstOld, m.heights.end());
  const std::vector<char> oldMeasured(m.measured.begin() + firstOld, m.measured.end());
  const auto carry = [&](std::size_t item, std::size_t old) {
    m.heights[item] = oldHeights[old - firstItem];
    m.measured[item] = oldMeasured[old - firstItem];
  };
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
    std::vector<char> placed(static_cast<std::size_t>(plan.rows - plan.unmoved), 0);
    for (const auto& [row, item] : plan.carried) {
      carry(m.rowItem(s, row), item);
      placed[static_cast<std::size_t>(row - plan.unmoved)] = 1;
    }
    for (int r = plan.unmoved; r < plan.rows; ++r)
      if (!placed[static_cast<std::size_t>(r - plan.unmoved)]) askRowHeightAt({s, r});
    if (s == first && plan.before == first) kept = m.rowItem(s, plan.unmoved);
  }
  m.buildFrom(kept);
  didChangeRows();
}

void TableView::updateContentSize() {
  double height = model_->top + model_->total() + (tableFooterView_ ? tableFooterView_->frame().height() : 0);
  setContentSize({bounds().width(), height});
}

void TableView::reloadData() {
  auto keep = weak_from_this().lock();
  hideDeleteConfirmation();
  auto shown = visible_;
  visible_.clear();
  for (auto& [path, cell] : shown) retireCell(path, cell, true);
  for (auto& [key, view] : sectionViews_) {
    view->removeFromSuperview();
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

Rect TableView::rectForSection(int section) const {
  if (!validSection(section)) return {};
  const Model& m = *model_;
  double top = m.prefix(m.headerItem(section));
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

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  const Model& m = *model_;
  if (m.size() == 0 || p.y < m.top) return std::nullopt;
  std::size_t item = m.find(p.y - m.top);
  if (item >= m.size()) return std::nullopt;
  int s = m.sectionOf(item);
  if (s < 0) return std::nullopt;
  if (item == m.headerItem(s) || item == m.footerItem(s)) return std::nullopt;
  return IndexPath{s, static_cast<int>(item - m.headerItem(s) - 1)};
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) const {
  std::vector<IndexPath> out;
  const Model& m = *model_;
  if (m.size() == 0) return out;
  std::size_t item = m.find(std::max(0.0, rect.minY() - m.top));
  for (; item < m.size(); ++item) {
    double top = m.top + m.prefix(item);
    if (top >= rect.maxY()) break;
    int s = m.sectionOf(item);
    if (item != m.headerItem(s) && item != m.footerItem(s) && m.heights[item] > 0)
      out.push_back({s, static_cast<int>(item - m.headerItem(s) - 1)});
  }
  return out;
}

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
  auto it = sectionViews_.find({section, true});
  return it == sectionViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  ensureCells();
  auto it = sectionViews_.find({section, false});
  return it == sectionViews_.end() ? nullptr : it->second;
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
      offset.y = row.midY() - (height - insets.bottom + insets.top) / 2;
      break;
    case ScrollPosition::Bottom:
      offset.y = row.maxY() - height + insets.bottom;
      break;
    case ScrollPosition::None:
      if (row.minY() < offset.y + insets.top) {
        offset.y = row.minY() - insets.top;
      } else if (row.maxY() > offset.y + height - insets.bottom) {
        offset.y = row.maxY() - height + insets.bottom;
      }
      break;
  }
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset, animated);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  return cells_.dequeue(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath& path) {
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
  std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(*this, path) : nullptr;
  if (!cell) {
    reportError("the data source gave no cell for row " + toString(path) + "; showing an empty one");
    cell = TableViewCell::create();
  }
  return cell;
}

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
    std::weak_ptr<View> weak = weak_from_this();
    button->addAction(
        [weak](Control&) {
          auto self = std::static_pointer_cast<TableView>(weak.lock());
          if (self && self->confirming_) self->commitDelete(*self->confirming_);
        },
        Control::TouchUpInside);
    cell.showDeleteConfirmation(button);
  } else if ((!confirming_ || *confirming_ != path) && cell.deleteConfirmationButton()) {
    cell.hideDeleteConfirmation();
  }
}

void TableView::refreshEditingControls(TableViewCell& cell, const IndexPath& path) {
  auto ds = dataSource();
  auto d = tableDelegate();
  if (!editing_ || allowsMultipleSelectionDuringEditing_ || !ds || !ds->canEditRowAtIndexPath(*this, path)) {
    if (cell.editingControl_) cell.setEditingStyleShown(TableViewCell::EditingStyle::None, nullptr);
    return;
  }
  auto style = d ? d->editingStyleForRowAtIndexPath(*this, path) : TableViewCell::EditingStyle::Delete;
  if (style == cell.editingStyleShown_ && cell.editingControl_) return;
  if (style == TableViewCell::EditingStyle::None) {
    cell.setEditingStyleShown(style, nullptr);
    return;
  }
  auto control = Button::create(Button::Type::Custom);
  control->setAccessibilityLabel(style == TableViewCell::EditingStyle::Delete ? "删除" : "插入");
  std::weak_ptr<View> weakTable = weak_from_this();
  std::weak_ptr<View> weakCell = cell.weak_from_this();
  control->addAction(
      [weakTable, weakCell, style](Control&) {
        auto self = std::static_pointer_cast<TableView>(weakTable.lock());
        auto shown = std::static_pointer_cast<TableViewCell>(weakCell.lock());
        if (!self || !shown) return;
        auto at = self->indexPathForCell(*shown);
        if (!at) return;
        if (style == TableViewCell::EditingStyle::Delete) {
          self->showDeleteConfirmation(*at);
        } else if (auto source = self->dataSource()) {
          source->commitEditingStyle(*self, style, *at);
        }
      },
      Control::TouchUpInside);
  cell.setEditingStyleShown(style, control);
}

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
        if (!view) continue;
        sectionViews_[key] = view;
      }
      if (header && style_ == Style::Plain) {
        // A plain table keeps the header of the section at the top in view until its end pushes it away.
        double end = rectForFooterInSection(s).minY();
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
  if (!index_) index_ = std::make_shared<TableViewIndex>(std::static_pointer_cast<TableView>(weak_from_this().lock()));
  index_->setTitles(indexTitles_);
  index_->setFrame({contentOffset().x + bounds().width() - TableViewIndex::kWidth, contentOffset().y,
                    TableViewIndex::kWidth, bounds().height()});
  if (index_->superview().get() != this) addSubview(index_);
}

void TableView::layoutVisible() {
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
    if (item >= m.size()) item = m.size() - 1;
    firstSection = lastSection = m.sectionOf(item);
    for (; item < m.size(); ++item) {
      int s = m.sectionOf(item);
      double top = m.top + m.prefix(item);
      if (top >= viewBottom && item > 0) break;
      if (item != m.headerItem(s) && item != m.footerItem(s) && !m.measured[item]) {
        m.measured[item] = 1;
        m.set(item, askRowHeight({s, static_cast<int>(item - m.headerItem(s) - 1)}));
      }
      lastSection = s;
      if (item == m.headerItem(s) || item == m.footerItem(s) || m.heights[item] <= 0) continue;
      if (top + m.heights[item] <= viewTop) continue;
      wanted.push_back({s, static_cast<int>(item - m.headerItem(s) - 1)});
    }
    updateContentSize();
  }

  // Rows that left the viewport go back to the pool before new ones are asked for.
  std::set<IndexPath> wantedSet(wanted.begin(), wanted.end());
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (wantedSet.count(it->first)) {
      ++it;
      continue;
    }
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
      configureCell(*it->second, path);
      continue;
    }
    auto cell = makeCell(path);
    cell->setFrame(rect);
    configureCell(*cell, path);
    visible_[path] = cell;
    addSubview(cell);
    added = true;
    if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, path);
  }
  placeSectionViews(firstSection, lastSection);
  cells_.shown(visible_.size());
  headerFooterViews_.shown(sectionViews_.size());
  if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
  if (tableFooterView_) tableFooterView_->setFrame({0, m.top + m.total(), width, tableFooterView_->frame().height()});
  if (backgroundView_) backgroundView_->setFrame({contentOffset(), bounds().size});
  if (added) {
    // Rows in order, section views over them, the index over everything.
    for (auto& [path, cell] : visible_) bringSubviewToFront(cell);
    for (auto& [key, view] : sectionViews_) bringSubviewToFront(view);
  }
  placeIndex();
  if (index_) bringSubviewToFront(index_);
  layingOut_ = false;
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensureRecognizers();
  ensureModel();
  if (!(contentSize().width == bounds().width())) updateContentSize();
  layoutVisible();
}

void TableView::didChangeContentOffset() {
  if (needsReload_ || weak_from_this().expired()) return;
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
  if (editing_ ? !allowsSelectionDuringEditing_ && !allowsMultipleSelectionDuringEditing_ : !allowsSelection_) return;
  auto keep = weak_from_this().lock();
  auto d = tableDelegate();
  if (d && !d->shouldHighlightRowAtIndexPath(*this, path)) return;
  bool multiple = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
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
    auto previous = selected_;
    for (const auto& old : previous) {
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
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated, ScrollPosition position) {
  ensureModel();
  bool multiple = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
  if (!path) {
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
  if (!selected_.erase(path)) return;
  if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(false, animated);
}

void TableView::setEditing(bool editing, bool) {
  if (editing_ == editing) return;
  hideDeleteConfirmation();
  editing_ = editing;
  for (const auto& old : indexPathsForSelectedRows()) deselectRowAtIndexPath(old, false);
  for (auto& [path, cell] : visible_) configureCell(*cell, path);
}

bool TableView::shouldBeginDrag(Point translation) const {
  // A leftward swipe on an editable row shows its delete button instead of scrolling.
  if (translation.x < 0 && std::abs(translation.x) > std::abs(translation.y) && !editing_) {
    auto self = std::const_pointer_cast<TableView>(std::static_pointer_cast<const TableView>(weak_from_this().lock()));
    auto pan = panGestureRecognizer();
    if (self && pan) {
      Point now = pan->locationInView(this);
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
  hideDeleteConfirmation();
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
  auto keep = weak_from_this().lock();
  bool swiped = !editing_;
  confirming_.reset();
  if (auto it = visible_.find(path); it != visible_.end()) it->second->hideDeleteConfirmation();
  if (auto ds = dataSource()) ds->commitEditingStyle(*this, TableViewCell::EditingStyle::Delete, path);
  if (swiped) {
    if (auto d = tableDelegate()) d->didEndEditingRowAtIndexPath(*this, path);
  }
}

bool TableView::selectSectionIndexTitle(int index) {
  ensureModel();
  if (index < 0 || index >= static_cast<int>(indexTitles_.size())) return false;
  auto ds = dataSource();
  if (!ds) return false;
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
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset);
  return true;
}

void TableView::beginUpdates() {
  ensureModel();
  batch_.begin();
}

bool TableView::endUpdates() {
  if (!batch_.isOpen()) {
    reportError("endUpdates without beginUpdates");
    return false;
  }
  auto update = batch_.end();
  return update ? applyUpdate(*update) : true;
}

void TableView::record(std::function<void(ListUpdate&)> change) {
  batch_.record(change, [this](ListUpdate& update) {
    ensureModel();
    applyUpdate(update);
  });
}

void TableView::insertSections(const std::vector<int>& sections, RowAnimation animation) {
  record([&](ListUpdate& u) {
    u.insertSections.insert(sections.begin(), sections.end());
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
    for (int s : u.changedSections()) counted[s] = askRows(s);
    why = u.checkRows(std::move(counted), "row");
  }
  if (why) {
    reportError("invalid update: " + *why + "; reloading instead");
    reloadData();
    return false;
  }
  ListBatch::carryThrough<TableViewCell>(
      u, visible_, selected_,
      [this](const IndexPath& path, const std::shared_ptr<TableViewCell>& cell) { retireCell(path, cell, true); });
  if (confirming_) confirming_ = u.map(*confirming_);
  // What the update leaves alone stays as it was: the views, titles and heights of the
  // sections it neither inserts nor reloads, and the heights of the rows it does not insert
  // or reload. Only the new and the reloaded are asked.
  std::map<std::pair<int, bool>, std::shared_ptr<View>> kept;
  for (auto& [key, view] : sectionViews_) {
    if (const int to = u.sectionAfter(key.first); to >= 0 && !u.reloadSections.count(key.first)) {
      kept.emplace(std::make_pair(to, key.second), view);
    } else {
      view->removeFromSuperview();
    }
  }
  sectionViews_ = std::move(kept);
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

void TableView::inspect(InspectorLine& line) const {
  ScrollView::inspect(line);
  if (editing_) line.state("editing");
}

}  // namespace ui
