#pragma once
// A batch of section and row changes to a table or collection view: checks it against the
// row counts before and after as the phone checks them, then says where each old row went.
// Deletes and reloads name rows as they were, inserts and move targets as they will be.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/IndexPath.h"

namespace ui {

class ListUpdate {
 public:
  std::set<int> insertSections, deleteSections, reloadSections;
  std::set<IndexPath> insertRows, deleteRows, reloadRows;
  std::vector<std::pair<IndexPath, IndexPath>> moves;
  bool animated = false;

  // Nothing when the counts agree with the changes; otherwise why not ("row" or "item" as
  // the list calls its entries).
  std::optional<std::string> check(const std::vector<int>& oldRows, const std::vector<int>& newRows,
                                   const std::string& rowWord);
  // After a passed check: where an old row stands now; nothing when it was deleted or reloaded.
  std::optional<IndexPath> map(const IndexPath& old);
  // After a passed check: for each section before the update, its index after it; -1 for a
  // deleted one. A reloaded section keeps its index.
  const std::vector<int>& sectionMap() const { return sectionMap_; }

 private:
  // Per old section: the rows its changes take out (deleted or moved away) and the rows of
  // its new section they fix (inserted or moved in), each sorted without repeats.
  struct Shift {
    std::vector<int> away;
    std::vector<int> taken;
  };
  const Shift& shiftOf(int oldSection, int newSection);

  std::vector<int> oldRows_;
  std::vector<int> newRows_;
  std::vector<int> sectionMap_;
  std::map<int, Shift> shifts_;
};

}  // namespace ui
