/*
 * Tracks which page of a list comes next and whether an answer still counts, and shows a longer
 * list by inserting only what was added. A request from `first` or `next` carries a ticket, its
 * page and the count of first pages taken so far; its answer goes through `arrived`, and `took`
 * then records it. The table functions compare the counts from before with what the table shows,
 * and reload it whole where they disagree.
 */
#include "Tool/ListPaging.h"

#include <algorithm>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/RefreshFooter.h"
#include "ui/TableView.h"

ListPaging::Request ListPaging::first() {
  loading_ = true;
  return {generation_.start(), kFirstPage, false, firstPagesTaken_};
}

ListPaging::Request ListPaging::next() {
  loading_ = true;
  return {generation_.current(), nextPage(), true, firstPagesTaken_};
}

bool ListPaging::isCurrent(const Request& request) const {
  if (!generation_.isLatest(request.ticket)) return false;
  // A further page counts only on the first page it was asked under: asked at a count of 1, it is
  // turned away once the count is 2.
  return !request.next || (request.firstPagesBefore == firstPagesTaken_ && request.page == nextPage());
}

bool ListPaging::arrived(const Request& request) {
  // An answer with an outdated ticket leaves the flag alone, since a newer request may still be
  // loading.
  if (generation_.isLatest(request.ticket)) loading_ = false;
  return isCurrent(request);
}

void ListPaging::drop() {
  generation_.drop();
  loading_ = false;
}

void ListPaging::readRows(std::size_t rows, int pageSize) {
  // Only full pages count: 45 rows at 20 a page give 2, so the partly filled third page is not
  // taken as read.
  resumeAfter(pageSize > 0 ? static_cast<int>(rows / static_cast<std::size_t>(pageSize)) : 0);
}

void ListPaging::resumeAfter(int lastPage) {
  drop();
  listedIds_.forget();
  lastPage_ = lastPage > 0 ? lastPage : 0;
  more_ = false;
  // Counted as a first page taken, so that a further page asked for earlier no longer matches.
  ++firstPagesTaken_;
}

// Checks nothing itself: call it only for a request that `arrived` accepted, or an outdated page
// moves the position.
void ListPaging::took(const Request& request, bool more) {
  lastPage_ = request.page;
  if (!request.next) ++firstPagesTaken_;
  more_ = more;
}

void ListPaging::showFooter(ui::RefreshFooter* footer) const {
  if (footer) footer->setHidden(!more_);
}

void ListPaging::showRows(ui::TableView& table, int section, std::size_t kept, std::size_t listed,
                          bool redrawsLast) {
  // The section's range is tested before its rows are counted. The table must still show exactly
  // `kept` rows, or the inserted positions would not fit.
  const bool extends = kept > 0 && listed >= kept && section >= 0 && section < table.numberOfSections() &&
                       static_cast<std::size_t>(table.numberOfRowsInSection(section)) == kept;
  if (!extends) return table.reloadData();
  if (listed == kept) return;
  std::vector<ui::IndexPath> added;
  // With 20 kept and 23 listed, rows 20 to 22 are inserted, and row 19 is the one redrawn on
  // request.
  for (std::size_t row = kept; row < listed; ++row)
    added.push_back(ui::IndexPath::forRow(static_cast<int>(row), section));
  table.beginUpdates();
  if (redrawsLast)
    table.reloadRowsAtIndexPaths({ui::IndexPath::forRow(static_cast<int>(kept) - 1, section)},
                                 ui::TableView::RowAnimation::None);
  table.insertRowsAtIndexPaths(added, ui::TableView::RowAnimation::None);
  table.endUpdates();
}

void ListPaging::showSections(ui::TableView& table, int firstSection, std::size_t kept, std::size_t listed,
                              const std::vector<int>& changed) {
  // Sections before `firstSection` are not entries but count in the table's total: with
  // `firstSection` 1 and 20 kept it must have 21, and 22 listed then adds sections 21 and 22.
  const bool extends = kept > 0 && listed >= kept && firstSection >= 0 &&
                       static_cast<std::size_t>(table.numberOfSections()) ==
                           static_cast<std::size_t>(firstSection) + kept &&
                       std::all_of(changed.begin(), changed.end(), [&](int section) {
                         return section >= 0 && section < table.numberOfSections();
                       });
  if (!extends) return table.reloadData();
  std::vector<int> added;
  for (std::size_t row = kept; row < listed; ++row) added.push_back(firstSection + static_cast<int>(row));
  if (added.empty() && changed.empty()) return;
  table.beginUpdates();
  if (!changed.empty()) table.reloadSections(changed, ui::TableView::RowAnimation::None);
  if (!added.empty()) table.insertSections(added, ui::TableView::RowAnimation::None);
  table.endUpdates();
}

void ListPaging::showGrouped(ui::TableView& table, const std::vector<std::size_t>& kept,
                             const std::vector<std::size_t>& listed) {
  bool extends = !kept.empty() && listed.size() >= kept.size() &&
                 static_cast<std::size_t>(table.numberOfSections()) == kept.size();
  // The size test above keeps `listed[section]` in range, as `extends` ends the loop before its
  // first step.
  for (std::size_t section = 0; extends && section < kept.size(); ++section)
    extends = listed[section] >= kept[section] &&
              static_cast<std::size_t>(table.numberOfRowsInSection(static_cast<int>(section))) == kept[section];
  if (!extends) return table.reloadData();
  std::vector<ui::IndexPath> rows;
  for (std::size_t section = 0; section < kept.size(); ++section)
    for (std::size_t row = kept[section]; row < listed[section]; ++row)
      rows.push_back(ui::IndexPath::forRow(static_cast<int>(row), static_cast<int>(section)));
  std::vector<int> sections;
  // From {3, 5} to {3, 7, 2}, rows 5 and 6 join section 1, and section 2 is inserted whole, its
  // rows not named singly.
  for (std::size_t section = kept.size(); section < listed.size(); ++section)
    sections.push_back(static_cast<int>(section));
  if (rows.empty() && sections.empty()) return;
  table.beginUpdates();
  if (!sections.empty()) table.insertSections(sections, ui::TableView::RowAnimation::None);
  if (!rows.empty()) table.insertRowsAtIndexPaths(rows, ui::TableView::RowAnimation::None);
  table.endUpdates();
}
