#pragma once
// A batch of section and row changes to a table or collection view: checks it against the
// row counts before and after as the phone checks them, then says where each old row went.
// Deletes and reloads name rows as they were, inserts and move targets as they will be.
// What it costs follows what it changes: the sections it leaves are neither counted nor walked,
// only found by a search among the sections it inserts and deletes.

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

  // Checks the sections against the row counts before (`oldRows`, which the update reads until
  // the list changes them) and the number of sections after: nothing when they agree; otherwise
  // why not.
  std::optional<std::string> checkSections(const std::vector<int>& oldRows, int newSections);
  // After a passed checkSections: the sections after the update whose rows it changes, in order:
  // those it inserts or reloads, and those it puts rows in, takes rows out of, moves rows in or
  // out of, or reloads rows of. Every other one holds the rows of the section it was.
  std::vector<int> changedSections() const;
  // After checkSections: checks the rows against `counted`, the rows after the update of each
  // section changedSections names; nothing when they agree, otherwise why not ("row" or "item"
  // as the list calls its entries).
  std::optional<std::string> checkRows(std::map<int, int> counted, const std::string& rowWord);
  // Both checks, against the rows of every section after the update (`newRows`): those the
  // update leaves must hold as many as they held.
  std::optional<std::string> check(const std::vector<int>& oldRows, const std::vector<int>& newRows,
                                   const std::string& rowWord);

  // After a passed check:
  // where an old row stands now; nothing when it was deleted or reloaded;
  std::optional<IndexPath> map(const IndexPath& old);
  // the index after the update of a section before it; -1 for a deleted one (a reloaded one
  // keeps its index);
  int sectionAfter(int oldSection) const;
  // the index before the update of a section after it; -1 for an inserted one;
  int sectionBefore(int section) const;
  int sectionsAfter() const { return newSections_; }
  // the rows of a section after the update;
  int rowsAfter(int section) const;
  // the first section after the update that is not the same section in the same place with the
  // same rows as before it: the sections ahead of it stand as they stood.
  int firstChangedSection() const;

 private:
  // Per old section: the rows its changes take out (deleted or moved away) and the rows of
  // its new section they fix (inserted or moved in), each sorted without repeats.
  struct Shift {
    std::vector<int> away;
    std::vector<int> taken;
  };
  const Shift& shiftOf(int oldSection, int newSection);

  const std::vector<int>* oldRows_ = nullptr;
  int newSections_ = 0;
  // The sections inserted and deleted, in order.
  std::vector<int> inserted_;
  std::vector<int> deleted_;
  // The rows after the update of the sections changedSections names.
  std::map<int, int> counted_;
  std::map<int, Shift> shifts_;
};

}  // namespace ui
