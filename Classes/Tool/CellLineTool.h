#pragma once
// The thin separator lines of table cells, in four styles chosen by type and flag. A cell
// holds one set of lines, at most one at each place: types that draw at the same height (a
// first row that is also the last, the last row's indented top line given twice) draw one
// line there, the one reaching further left. Giving a cell its line types again (a reused row,
// a reload) replaces the lines the tool drew on it before, so call it at every showing of a row.

#include <string>
#include <vector>

namespace ui {
class TableViewCell;
}

class CellLineTool {
 public:
  static constexpr const char* kFullFlag = "FULL";
  static constexpr const char* kCollectionFlag = "collection";

  const std::string& flag() const { return flag_; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }

  // Type 0: a top line; 1: a top line indented unless "FULL"; 2: top and bottom lines;
  // 3: full top and bottom lines in the light colour. Other types add nothing. A bottom
  // line lies along the row's bottom edge and stays there when the table sizes the row.
  void addCellLine(ui::TableViewCell& cell, int lineType) const;
  // The lines of several types together, as one set: one line at each place.
  void addCellLines(ui::TableViewCell& cell, const std::vector<int>& lineTypes) const;
  // The line types of row `row` of `count` in a plain list: a top line on the first, the
  // top and bottom lines on the last, an indented top line on every row after the first.
  static std::vector<int> listLineTypes(int row, int count);

 private:
  std::string flag_;
};
