#pragma once
// The thin separator lines of table cells, in four styles chosen by type and flag. Lines
// are added on every call and never removed: give a reused cell its lines once.

#include <string>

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
  // 3: full top and bottom lines in the light colour. Other types add nothing.
  void addCellLine(ui::TableViewCell& cell, int lineType) const;

 private:
  std::string flag_;
};
