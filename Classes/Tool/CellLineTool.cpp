#include "Tool/CellLineTool.h"

#include <typeinfo>

#include "Tool/UIColorExtension.h"
#include "ui/BottomEdgeView.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

constexpr const char* kDarkLine = "#cdcdcd";
constexpr const char* kLightLine = "#e8e8e8";
constexpr double kIndent = 19;
constexpr double kThickness = 0.5;
constexpr double kFullBottom = 43.5;
constexpr double kCollectionBottom = 62.5;

double lineWidth() { return ui::Screen::main().bounds().size.width + 100; }

void addLine(ui::View& content, double x, double y, const char* colour) {
  auto line = ui::View::create({x, y, lineWidth(), kThickness});
  line->setBackgroundColor(UIColorExtension::colorWithHexString(colour));
  content.addSubview(line);
}

// A line along the content's bottom edge, wherever the table puts that edge.
void addBottomLine(ui::View& content, const char* colour) {
  auto line = ui::BottomEdgeView::create({0, content.bounds().height() - kThickness, lineWidth(), kThickness});
  line->setBackgroundColor(UIColorExtension::colorWithHexString(colour));
  content.addSubview(line);
}

// The tool's lines are the content view's plain views of the line's shape.
bool isToolLine(const ui::View& view) {
  const auto& kind = typeid(view);
  return (kind == typeid(ui::View) || kind == typeid(ui::BottomEdgeView)) && view.bounds().height() == kThickness &&
         view.bounds().width() == lineWidth();
}

void removeToolLines(ui::View& content) {
  const auto subviews = content.subviews();
  for (const auto& subview : subviews)
    if (isToolLine(*subview)) subview->removeFromSuperview();
}

}  // namespace

void CellLineTool::addCellLine(ui::TableViewCell& cell, int lineType) const { addCellLines(cell, {lineType}); }

void CellLineTool::addCellLines(ui::TableViewCell& cell, const std::vector<int>& lineTypes) const {
  auto& content = *cell.contentView();
  removeToolLines(content);
  const bool full = flag_ == kFullFlag;
  for (int lineType : lineTypes) {
    switch (lineType) {
      case 0:
        addLine(content, 0, 0, full ? kDarkLine : kLightLine);
        break;
      case 1:
        if (full)
          addLine(content, 0, 0, kDarkLine);
        else
          addLine(content, kIndent, 0, kLightLine);
        break;
      case 2:
        if (full) {
          addLine(content, 0, 0, kDarkLine);
          addLine(content, 0, kFullBottom, kDarkLine);
        } else {
          addLine(content, kIndent, 0, kLightLine);
          if (flag_ == kCollectionFlag)
            addLine(content, 0, kCollectionBottom, kLightLine);
          else
            addBottomLine(content, kLightLine);
        }
        break;
      case 3:
        addLine(content, 0, 0, kLightLine);
        addBottomLine(content, kLightLine);
        break;
      default:
        break;
    }
  }
}

std::vector<int> CellLineTool::listLineTypes(int row, int count) {
  std::vector<int> types;
  if (row == 0) types.push_back(0);
  if (row + 1 == count) types.push_back(2);
  if (row > 0) types.push_back(1);
  return types;
}
