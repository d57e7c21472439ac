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

// One line of a row: where it starts and lies (along the bottom edge, wherever the table puts
// that edge, or at `y`), and its colour.
struct Line {
  double x = 0;
  double y = 0;
  bool bottomEdge = false;
  const char* colour = kLightLine;
};

// The lines of a row, one at each place: where two types draw a line at the same height, the
// one reaching further left covers the other and alone is drawn.
class LineSet {
 public:
  void add(double x, double y, const char* colour) { place({x, y, false, colour}); }
  void addBottom(const char* colour) { place({0, 0, true, colour}); }

  void draw(ui::View& content) const {
    for (const Line& line : lines_) {
      const ui::Rect frame{line.x, line.bottomEdge ? content.bounds().height() - kThickness : line.y, lineWidth(),
                           kThickness};
      std::shared_ptr<ui::View> view = line.bottomEdge ? ui::BottomEdgeView::create(frame) : ui::View::create(frame);
      view->setBackgroundColor(UIColorExtension::colorWithHexString(line.colour));
      content.addSubview(view);
    }
  }

 private:
  void place(const Line& line) {
    for (Line& held : lines_) {
      if (held.bottomEdge != line.bottomEdge || (!line.bottomEdge && held.y != line.y)) continue;
      if (line.x < held.x) held = line;
      return;
    }
    lines_.push_back(line);
  }

  std::vector<Line> lines_;
};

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
  LineSet lines;
  for (int lineType : lineTypes) {
    switch (lineType) {
      case 0:
        lines.add(0, 0, full ? kDarkLine : kLightLine);
        break;
      case 1:
        if (full)
          lines.add(0, 0, kDarkLine);
        else
          lines.add(kIndent, 0, kLightLine);
        break;
      case 2:
        if (full) {
          lines.add(0, 0, kDarkLine);
          lines.add(0, kFullBottom, kDarkLine);
        } else {
          lines.add(kIndent, 0, kLightLine);
          if (flag_ == kCollectionFlag)
            lines.add(0, kCollectionBottom, kLightLine);
          else
            lines.addBottom(kLightLine);
        }
        break;
      case 3:
        lines.add(0, 0, kLightLine);
        lines.addBottom(kLightLine);
        break;
      default:
        break;
    }
  }
  lines.draw(content);
}

std::vector<int> CellLineTool::listLineTypes(int row, int count) {
  std::vector<int> types;
  if (row == 0) types.push_back(0);
  if (row + 1 == count) types.push_back(2);
  if (row > 0) types.push_back(1);
  return types;
}
