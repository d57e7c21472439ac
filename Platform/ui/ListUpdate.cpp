/*
 * Works out how a batch of changes carries old places to new ones, on the rule that whatever stays
 * keeps its order and fills the places nothing new takes. Control runs in a fixed order:
 * checkSections stores the old counts' address, the new section count and sorted copies of the
 * changed sections, changedSections names the sections to count, and checkRows keeps those counts.
 * The mapping methods read that stored state, so their answers hold only after the checks have
 * passed. Sections and rows share one search, kthFree, which runs forwards for sections after the
 * update and backwards for sections before it.
 */
#include "ui/ListUpdate.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

std::string path(const IndexPath& p) { return toString(p); }

// How many of the sorted `values` lie below `value`.
int countBelow(const std::vector<int>& values, int value) {
  return static_cast<int>(std::lower_bound(values.begin(), values.end(), value) - values.begin());
}

// The k-th place (from 0) of a list that the sorted places `taken` leave free: `taken[i] - i`,
// the free places before the i-th taken one, never falls, so the taken places before it are
// found by a search.
int kthFree(int k, const std::vector<int>& taken) {
  // With taken {1, 2, 5} the differences are 1, 1, 3. For k = 2 the search stops at low = 2, as
  // two taken places come before the answer, and gives 4: the free places run 0, 3, 4, 6.
  int low = 0;
  for (int high = static_cast<int>(taken.size()); low < high;) {
    const int mid = (low + high) / 2;
    if (taken[static_cast<std::size_t>(mid)] - mid <= k) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return k + low;
}

// Where place `at` of a list of `count` stands in the list `countAcross` long on the other side
// of a change that takes the sorted places `gone` out of it and puts the sorted places `added`
// into the other: those left fill, in order, the places nothing put in takes; -1 for one gone.
int placeAcross(int at, int count, const std::vector<int>& gone, const std::vector<int>& added, int countAcross) {
  if (at < 0 || at >= count || std::binary_search(gone.begin(), gone.end(), at)) return -1;
  // Taking out the gone places below `at` gives its rank among those left. With gone {1} and added
  // {0}, place 3 has rank 2 and lands on 3.
  const int place = kthFree(at - countBelow(gone, at), added);
  return place < countAcross ? place : -1;
}

// How many of `paths` lie in `section`.
int rowsIn(const std::set<IndexPath>& paths, int section) {
  // Counts the half-open range from the section's row 0 up to the next section's row 0. A negative
  // row would fall outside it, but checkRows has refused those before it counts.
  return static_cast<int>(std::distance(paths.lower_bound({section, 0}), paths.lower_bound({section + 1, 0})));
}

std::string rowsDisagree(const std::string& rowWord, int section, int after, int before, int inserted, int deleted,
                         int movedIn, int movedOut) {
  return "the number of " + rowWord + "s in section " + std::to_string(section) + " after the update (" +
         std::to_string(after) + ") must equal the number before it (" + std::to_string(before) + ") plus or minus the " +
         rowWord + "s inserted or deleted (" + std::to_string(inserted) + " inserted, " + std::to_string(deleted) +
         " deleted) and moved in or out (" + std::to_string(movedIn) + " moved in, " + std::to_string(movedOut) +
         " moved out)";
}

}  // namespace

std::optional<std::string> ListUpdate::checkSections(const std::vector<int>& oldRows, int newSections) {
  // Only the address is kept, so the vector must outlive the later calls that read it; a temporary
  // would leave them a dangling pointer.
  oldRows_ = &oldRows;
  newSections_ = newSections;
  // Shifts and counts from an earlier check would answer for the wrong lists.
  shifts_.clear();
  counted_.clear();
  // The sets hand over their values sorted and without repeats, which the binary searches in
  // placeAcross depend on. A section added to the sets after this point is not seen by those
  // searches.
  inserted_.assign(insertSections.begin(), insertSections.end());
  deleted_.assign(deleteSections.begin(), deleteSections.end());
  const int oldSections = static_cast<int>(oldRows.size());
  for (int s : deleteSections)
    if (s < 0 || s >= oldSections)
      return "deleting section " + std::to_string(s) + " of " + std::to_string(oldSections);
  for (int s : reloadSections)
    if (s < 0 || s >= oldSections)
      return "reloading section " + std::to_string(s) + " of " + std::to_string(oldSections);
  for (int s : insertSections)
    if (s < 0 || s >= newSections)
      return "inserting section " + std::to_string(s) + " of " + std::to_string(newSections);
  // Each section in the sets is in range by now and occurs once, so the sizes can be added up
  // directly: 5 sections with 2 deleted and 1 inserted must leave 4.
  int expected = oldSections - static_cast<int>(deleteSections.size()) + static_cast<int>(insertSections.size());
  if (newSections != expected)
    return "the number of sections after the update (" + std::to_string(newSections) +
           ") must equal the number before it (" + std::to_string(oldSections) +
           ") plus or minus the sections inserted or deleted (" + std::to_string(insertSections.size()) +
           " inserted, " + std::to_string(deleteSections.size()) + " deleted)";
  return std::nullopt;
}

std::vector<int> ListUpdate::changedSections() const {
  std::set<int> changed(insertSections);
  // Drops the -1 that sectionAfter gives for a deleted section, and any target section out of
  // range. Row targets are not checked yet at this point; checkRows refuses those left out here,
  // since they have no count.
  const auto add = [&](int section) {
    if (section >= 0 && section < newSections_) changed.insert(section);
  };
  for (int s : reloadSections) add(sectionAfter(s));
  for (const auto& p : insertRows) add(p.section);
  // Deletes and reloads name old sections, so they are carried to the new numbering first; inserts
  // already use it.
  for (const auto* rows : {&deleteRows, &reloadRows})
    for (const auto& p : *rows) add(sectionAfter(p.section));
  for (const auto& [from, to] : moves) {
    add(sectionAfter(from.section));
    add(to.section);
  }
  return {changed.begin(), changed.end()};
}

std::optional<std::string> ListUpdate::checkRows(std::map<int, int> counted, const std::string& rowWord) {
  // Stored before any test because inNew reads it, and rowsAfter later.
  counted_ = std::move(counted);
  const std::vector<int>& oldRows = *oldRows_;
  const int oldSections = static_cast<int>(oldRows.size());
  auto inOld = [&](const IndexPath& p) {
    return p.section >= 0 && p.section < oldSections && p.row >= 0 && p.row < oldRows[p.section];
  };
  auto inNew = [&](const IndexPath& p) {
    const auto rows = counted_.find(p.section);
    return rows != counted_.end() && p.row >= 0 && p.row < rows->second;
  };
  for (const auto& p : deleteRows)
    if (!inOld(p)) return "deleting " + rowWord + " " + path(p) + ", which does not exist";
  for (const auto& p : reloadRows)
    if (!inOld(p)) return "reloading " + rowWord + " " + path(p) + ", which does not exist";
  for (const auto& p : insertRows)
    if (!inNew(p)) return "inserting " + rowWord + " " + path(p) + " beyond the " + rowWord + "s after the update";
  for (const auto& [from, to] : moves) {
    if (!inOld(from)) return "moving " + rowWord + " " + path(from) + ", which does not exist";
    if (!inNew(to)) return "moving a " + rowWord + " to " + path(to) + ", beyond the " + rowWord + "s after the update";
  }
  for (const auto& [n, rows] : counted_) {
    const int o = sectionBefore(n);
    // An inserted section has no earlier count to compare with, and a reloaded one may come back
    // with any number of rows.
    if (o < 0 || reloadSections.count(o)) continue;
    const int deleted = rowsIn(deleteRows, o), inserted = rowsIn(insertRows, n);
    int movedIn = 0, movedOut = 0;
    // A move within one section counts once on each side and so cancels out.
    for (const auto& [from, to] : moves) {
      movedOut += from.section == o;
      movedIn += to.section == n;
    }
    // For example, 5 rows with 2 deleted, 1 inserted and 1 moved in must give 5. Reloaded rows do
    // not enter the sum.
    if (rows != oldRows[o] - deleted + inserted - movedOut + movedIn)
      return rowsDisagree(rowWord, n, rows, oldRows[o], inserted, deleted, movedIn, movedOut);
  }
  return std::nullopt;
}

std::optional<std::string> ListUpdate::check(const std::vector<int>& oldRows, const std::vector<int>& newRows,
                                             const std::string& rowWord) {
  if (auto why = checkSections(oldRows, static_cast<int>(newRows.size()))) return why;
  std::map<int, int> counted;
  for (int n : changedSections()) counted[n] = newRows[static_cast<std::size_t>(n)];
  if (auto why = checkRows(std::move(counted), rowWord)) return why;
  // The sections outside `counted_` had no change named for them, so their counts must match
  // exactly. None of them is an inserted one, as changedSections lists all of those, so `o` is a
  // valid index here.
  for (int n = 0; n < newSections_; ++n) {
    const int o = sectionBefore(n);
    if (!counted_.count(n) && newRows[static_cast<std::size_t>(n)] != oldRows[static_cast<std::size_t>(o)])
      return rowsDisagree(rowWord, n, newRows[static_cast<std::size_t>(n)], oldRows[static_cast<std::size_t>(o)], 0,
                          0, 0, 0);
  }
  return std::nullopt;
}

int ListUpdate::sectionAfter(int oldSection) const {
  // Before the first check there are no old counts; a length of 0 makes every section answer -1.
  const int oldSections = oldRows_ ? static_cast<int>(oldRows_->size()) : 0;
  return placeAcross(oldSection, oldSections, deleted_, inserted_, newSections_);
}

// The same search as sectionAfter with the two sides swapped: inserted sections are the ones gone,
// deleted ones the places taken. With section 1 deleted and 0 inserted among 4, new section 2 was
// old section 2.
int ListUpdate::sectionBefore(int section) const {
  const int oldSections = oldRows_ ? static_cast<int>(oldRows_->size()) : 0;
  return placeAcross(section, newSections_, inserted_, deleted_, oldSections);
}

int ListUpdate::rowsAfter(int section) const {
  if (const auto rows = counted_.find(section); rows != counted_.end()) return rows->second;
  const int oldSection = sectionBefore(section);
  return oldSection >= 0 ? (*oldRows_)[static_cast<std::size_t>(oldSection)] : 0;
}

int ListUpdate::firstChangedSection() const {
  // Stays at the section count when nothing changed. Deleted indexes belong to the old numbering,
  // yet can be compared with the others, because both numberings agree up to the first insert or
  // delete.
  int first = newSections_;
  if (!inserted_.empty()) first = std::min(first, inserted_.front());
  if (!deleted_.empty()) first = std::min(first, deleted_.front());
  if (!counted_.empty()) first = std::min(first, counted_.begin()->first);
  return first;
}

// The changes that shift the rows of old section `o` (new section `n`): read once per
// section from the ordered sets, so that where a row goes costs a search, not a walk.
const ListUpdate::Shift& ListUpdate::shiftOf(int o, int n) {
  // The old section alone is enough as key, since its new index follows from it.
  auto found = shifts_.find(o);
  if (found != shifts_.end()) return found->second;
  Shift shift;
  for (auto q = insertRows.lower_bound({n, 0}); q != insertRows.end() && q->section == n; ++q)
    shift.taken.push_back(q->row);
  for (auto q = deleteRows.lower_bound({o, 0}); q != deleteRows.end() && q->section == o; ++q)
    shift.away.push_back(q->row);
  // Moves lie in the order they were recorded, so their rows join the lists unsorted.
  for (const auto& [from, to] : moves) {
    if (to.section == n) shift.taken.push_back(to.row);
    if (from.section == o) shift.away.push_back(from.row);
  }
  // The searches need sorted rows, and a repeated one would shift the rows after it twice.
  for (auto* rows : {&shift.taken, &shift.away}) {
    std::sort(rows->begin(), rows->end());
    rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
  }
  // Map entries stay where they are when others are added, so the reference holds until
  // checkSections clears the map.
  return shifts_.emplace(o, std::move(shift)).first->second;
}

std::optional<IndexPath> ListUpdate::map(const IndexPath& p) {
  const int oldSections = oldRows_ ? static_cast<int>(oldRows_->size()) : 0;
  if (p.section < 0 || p.section >= oldSections || p.row < 0 ||
      p.row >= (*oldRows_)[static_cast<std::size_t>(p.section)])
    return std::nullopt;
  const int n = sectionAfter(p.section);
  // Tested before the moves, so a row that is deleted or reloaded maps to nothing even when a move
  // names it too.
  if (n < 0 || reloadSections.count(p.section) || deleteRows.count(p) || reloadRows.count(p)) return std::nullopt;
  for (const auto& [from, to] : moves)
    if (from == p) return to;
  // The rows that stay fill, in order, the new rows no insert or move takes.
  const Shift& shift = shiftOf(p.section, n);
  // With rows 0 and 1 deleted and row 2 inserted, old row 4 is third of those left (rank 2) and,
  // with place 2 taken, lands on 3.
  const int row = kthFree(p.row - countBelow(shift.away, p.row), shift.taken);
  if (row >= rowsAfter(n)) return std::nullopt;
  return IndexPath{n, row};
}

}  // namespace ui
