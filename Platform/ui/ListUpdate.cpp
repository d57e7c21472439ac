#include "ui/ListUpdate.h"

#include <algorithm>

namespace ui {

namespace {

// Fills the slots of a new list: the fixed ones are taken, the survivors fill the rest in order.
std::vector<int> fillSlots(int count, const std::set<int>& taken, const std::vector<int>& survivors) {
  std::vector<int> slotOf(survivors.size(), -1);
  std::size_t next = 0;
  for (int slot = 0; slot < count && next < survivors.size(); ++slot)
    if (!taken.count(slot)) slotOf[next++] = slot;
  return slotOf;
}

std::string path(const IndexPath& p) { return toString(p); }

// For each section before the update, its index after it; -1 for a deleted one. The sections
// left stay in their order and fill the places no insert takes.
std::vector<int> sectionsAfterUpdate(int oldSections, int newSections, const std::set<int>& deleted,
                                     const std::set<int>& inserted) {
  std::vector<int> survivors;
  for (int s = 0; s < oldSections; ++s)
    if (!deleted.count(s)) survivors.push_back(s);
  std::vector<int> slots = fillSlots(newSections, inserted, survivors);
  std::vector<int> after(static_cast<std::size_t>(std::max(0, oldSections)), -1);
  for (std::size_t k = 0; k < survivors.size(); ++k) after[static_cast<std::size_t>(survivors[k])] = slots[k];
  return after;
}

}  // namespace

std::optional<std::string> ListUpdate::check(const std::vector<int>& oldRows, const std::vector<int>& newRows,
                                             const std::string& rowWord) {
  oldRows_ = oldRows;
  newRows_ = newRows;
  shifts_.clear();
  int oldSections = static_cast<int>(oldRows.size()), newSections = static_cast<int>(newRows.size());
  for (int s : deleteSections)
    if (s < 0 || s >= oldSections)
      return "deleting section " + std::to_string(s) + " of " + std::to_string(oldSections);
  for (int s : reloadSections)
    if (s < 0 || s >= oldSections)
      return "reloading section " + std::to_string(s) + " of " + std::to_string(oldSections);
  for (int s : insertSections)
    if (s < 0 || s >= newSections)
      return "inserting section " + std::to_string(s) + " of " + std::to_string(newSections);
  int expected = oldSections - static_cast<int>(deleteSections.size()) + static_cast<int>(insertSections.size());
  if (newSections != expected)
    return "the number of sections after the update (" + std::to_string(newSections) +
           ") must equal the number before it (" + std::to_string(oldSections) +
           ") plus or minus the sections inserted or deleted (" + std::to_string(insertSections.size()) +
           " inserted, " + std::to_string(deleteSections.size()) + " deleted)";

  sectionMap_ = sectionsAfterUpdate(oldSections, newSections, deleteSections, insertSections);

  auto inOld = [&](const IndexPath& p) {
    return p.section >= 0 && p.section < oldSections && p.row >= 0 && p.row < oldRows[p.section];
  };
  auto inNew = [&](const IndexPath& p) {
    return p.section >= 0 && p.section < newSections && p.row >= 0 && p.row < newRows[p.section];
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
  for (int o = 0; o < oldSections; ++o) {
    int n = sectionMap_[o];
    if (n < 0 || reloadSections.count(o)) continue;
    int deleted = 0, inserted = 0, movedIn = 0, movedOut = 0;
    for (const auto& p : deleteRows) deleted += p.section == o;
    for (const auto& p : insertRows) inserted += p.section == n;
    for (const auto& [from, to] : moves) {
      movedOut += from.section == o;
      movedIn += to.section == n;
    }
    int want = oldRows[o] - deleted + inserted - movedOut + movedIn;
    if (newRows[n] != want)
      return "the number of " + rowWord + "s in section " + std::to_string(n) + " after the update (" +
             std::to_string(newRows[n]) + ") must equal the number before it (" + std::to_string(oldRows[o]) +
             ") plus or minus the " + rowWord + "s inserted or deleted (" + std::to_string(inserted) + " inserted, " +
             std::to_string(deleted) + " deleted) and moved in or out (" + std::to_string(movedIn) + " moved in, " +
             std::to_string(movedOut) + " moved out)";
  }
  return std::nullopt;
}

// The changes that shift the rows of old section `o` (new section `n`): read once per
// section from the ordered sets, so that where a row goes costs a search, not a walk.
const ListUpdate::Shift& ListUpdate::shiftOf(int o, int n) {
  auto found = shifts_.find(o);
  if (found != shifts_.end()) return found->second;
  Shift shift;
  for (auto q = insertRows.lower_bound({n, 0}); q != insertRows.end() && q->section == n; ++q)
    shift.taken.push_back(q->row);
  for (auto q = deleteRows.lower_bound({o, 0}); q != deleteRows.end() && q->section == o; ++q)
    shift.away.push_back(q->row);
  for (const auto& [from, to] : moves) {
    if (to.section == n) shift.taken.push_back(to.row);
    if (from.section == o) shift.away.push_back(from.row);
  }
  for (auto* rows : {&shift.taken, &shift.away}) {
    std::sort(rows->begin(), rows->end());
    rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
  }
  return shifts_.emplace(o, std::move(shift)).first->second;
}

std::optional<IndexPath> ListUpdate::map(const IndexPath& p) {
  int oldSections = static_cast<int>(oldRows_.size());
  if (p.section < 0 || p.section >= oldSections || p.row < 0 || p.row >= oldRows_[p.section]) return std::nullopt;
  int n = sectionMap_[p.section];
  if (n < 0 || reloadSections.count(p.section) || deleteRows.count(p) || reloadRows.count(p)) return std::nullopt;
  for (const auto& [from, to] : moves)
    if (from == p) return to;
  // The rows that stay fill, in order, the new rows no insert or move takes: the row's place
  // among those that stay, then the k-th place left free (`taken[i] - i` never falls, so the
  // places taken before it are found by a search).
  const Shift& shift = shiftOf(p.section, n);
  const int k =
      p.row - static_cast<int>(std::lower_bound(shift.away.begin(), shift.away.end(), p.row) - shift.away.begin());
  int low = 0;
  for (int high = static_cast<int>(shift.taken.size()); low < high;) {
    const int mid = (low + high) / 2;
    if (shift.taken[static_cast<std::size_t>(mid)] - mid <= k) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  const int row = k + low;
  if (row >= newRows_[n]) return std::nullopt;
  return IndexPath{n, row};
}

}  // namespace ui
