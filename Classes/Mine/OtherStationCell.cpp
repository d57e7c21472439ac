/*
 * Draws a grid of placeholder squares sized from the screen width. A new cell holds an empty
 * container, so initContainerView has to run before the squares appear.
 */
#include "Mine/OtherStationCell.h"

#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kIdentifier = "OtherStationCell";
constexpr int kColumns = 3;
constexpr int kSquares = 6;
}  // namespace

std::shared_ptr<OtherStationCell> OtherStationCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<OtherStationCell>(tableView.dequeueReusableCell(kIdentifier))) return cell;
  return std::make_shared<OtherStationCell>();
}

OtherStationCell::OtherStationCell() : ui::TableViewCell(Style::Default, kIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  containerView_ = ui::View::create();
  contentView()->addSubview(containerView_);
}

// The 64 is four gaps of 16: both edges and the two between columns. A screen 370 wide gives (370
// - 64) / 3 = 102.
double OtherStationCell::squareSide() { return (ui::Screen::main().bounds().size.width - 64) / 3; }

// The three gaps lie above, between and below the lines: 2 * 102 + 48 = 252.
double OtherStationCell::rowHeight() { return 2 * squareSide() + 3 * kGap; }

void OtherStationCell::initContainerView() {
  // A reused cell still holds its former squares; without this they would pile up.
  containerView_->removeAllSubviews();
  const double side = squareSide();
  containerView_->setFrame({0, 0, ui::Screen::main().bounds().size.width, rowHeight()});
  for (int i = 0; i < kSquares; ++i) {
    const int column = i % kColumns;
    const int line = i / kColumns;
    auto square = ui::ImageView::create(ui::Image::named("icon_default"));
    square->setBackgroundColor(ui::Color::grayColor());
    square->setFrame({kGap + column * (side + kGap), kGap + line * (side + kGap), side, side});
    containerView_->addSubview(square);
  }
}
