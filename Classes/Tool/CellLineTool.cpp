#include "Tool/CellLineTool.h"

#include "Tool/UIColorExtension.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

constexpr const char* kDarkLine = "#cdcdcd";
constexpr const char* kLightLine = "#e8e8e8";
constexpr double kIndent = 19;
constexpr double kFullBottom = 43.5;
constexpr double kCollectionBottom = 62.5;

void addLine(ui::TableViewCell& cell, double x, double y, const char* colour) {
  auto line = ui::View::create({x, y, ui::Screen::main().bounds().size.width + 100, 0.5});
  line->setBackgroundColor(UIColorExtension::colorWithHexString(colour));
  cell.contentView()->addSubview(line);
}

}  // namespace

void CellLineTool::addCellLine(ui::TableViewCell& cell, int lineType) const {
  const bool full = flag_ == kFullFlag;
  const double contentHeight = cell.contentView()->bounds().size.height;
  switch (lineType) {
    case 0:
      addLine(cell, 0, 0, full ? kDarkLine : kLightLine);
      break;
    case 1:
      if (full)
        addLine(cell, 0, 0, kDarkLine);
      else
        addLine(cell, kIndent, 0, kLightLine);
      break;
    case 2:
      if (full) {
        addLine(cell, 0, 0, kDarkLine);
        addLine(cell, 0, kFullBottom, kDarkLine);
      } else {
        addLine(cell, kIndent, 0, kLightLine);
        addLine(cell, 0, flag_ == kCollectionFlag ? kCollectionBottom : contentHeight, kLightLine);
      }
      break;
    case 3:
      addLine(cell, 0, 0, kLightLine);
      addLine(cell, 0, contentHeight, kLightLine);
      break;
    default:
      break;
  }
}
