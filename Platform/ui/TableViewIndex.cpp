/*
 * Turns touches on the strip into section jumps: both touch handlers go through touched(), which
 * calls the table only when the title under the finger differs from the last one sent.
 */
#include "ui/TableViewIndex.h"

#include <cmath>

#include "ui/InspectorLine.h"
#include "ui/TableView.h"
#include "ui/Touch.h"

namespace ui {

TableViewIndex::TableViewIndex(std::weak_ptr<TableView> table) : table_(std::move(table)) {}

int TableViewIndex::titleIndexAt(Point p) const {
  if (titles_.empty() || bounds().height() <= 0) return -1;
  double row = bounds().height() / static_cast<double>(titles_.size());
  // Four titles in 100 points make rows of 25, so y 60 gives 2; y 100 gives 4, past the end, hence
  // -1.
  int index = static_cast<int>(std::floor((p.y - bounds().minY()) / row));
  return index >= 0 && index < static_cast<int>(titles_.size()) ? index : -1;
}

void TableViewIndex::touched(const Touch& touch) {
  int index = titleIndexAt(touch.locationIn(this));
  if (index < 0 || index == lastIndex_) return;
  lastIndex_ = index;
  if (auto table = table_.lock()) table->selectSectionIndexTitle(index);
}

void TableViewIndex::touchesBegan(const Touch& touch) {
  // Forgotten, so a new touch on the same title scrolls again.
  lastIndex_ = -1;
  touched(touch);
}

void TableViewIndex::touchesMoved(const Touch& touch) { touched(touch); }

void TableViewIndex::inspect(InspectorLine& line) const {
  std::string list = "[";
  for (std::size_t i = 0; i < titles_.size(); ++i) list += (i ? "|" : "") + titles_[i];
  line.value("index", list + "]");
}

}  // namespace ui
