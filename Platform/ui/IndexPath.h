#pragma once
// A row (or item) within a section: the address of a cell in a table or collection view.
// Index paths order by section, then row.

#include <compare>
#include <string>

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return {section, row}; }
  static IndexPath forItem(int item, int section) { return {section, item}; }
  // A collection view's name for the row.
  int item() const { return row; }

  auto operator<=>(const IndexPath&) const = default;
  bool operator==(const IndexPath&) const = default;
};

// "[section,row]", for error lines.
inline std::string toString(const IndexPath& path) {
  return "[" + std::to_string(path.section) + "," + std::to_string(path.row) + "]";
}

}  // namespace ui
