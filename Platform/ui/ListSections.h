#pragma once
// Where the sections of a list stand after an update that deletes and inserts whole
// sections: the sections left stay in their order and fill the places no insert takes.

#include <set>
#include <vector>

namespace ui {

// For each section before the update, its index after it; -1 for a deleted one.
std::vector<int> sectionsAfterUpdate(int oldSections, int newSections, const std::set<int>& deleted,
                                     const std::set<int>& inserted);

}  // namespace ui
