/*
 * Builds two kinds of table row, one with a picture, a title and an arrow, the other with a
 * picture, a text and a switch. Each kind is obtained through its cellWithTableView, which reuses
 * a row when it can. The constructors create the subviews once, later calls only change their
 * content, and layoutSubviews places them from the current bounds.
 */
#include "Jobs/EmployCenterCells.h"

#include "Jobs/JobsTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

namespace {

constexpr double kInset = 15;
constexpr double kPictureSide = 22;
constexpr double kArrowSide = 14;
constexpr double kSwitchWidth = 51;
constexpr double kSwitchHeight = 31;

// Gives both kinds of row the same text style, with black standing in if the hex colour yields no
// value.
std::shared_ptr<ui::Label> rowLabel() {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  return label;
}

}  // namespace

// The cast also yields null when the table has no row to reuse, so both that case and a row of
// another class end in a new one.
std::shared_ptr<ToolTableViewCell> ToolTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<ToolTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier))) return cell;
  return std::make_shared<ToolTableViewCell>();
}

// The arrow is the same for every row, so its image is set here once; loadData replaces only the
// name and the picture, which a reused row still has from its last use.
ToolTableViewCell::ToolTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  toolImageView_ = ui::ImageView::create();
  contentView()->addSubview(toolImageView_);
  toolNameLabel_ = rowLabel();
  contentView()->addSubview(toolNameLabel_);
  iconImageView_ = ui::ImageView::create(ui::Image::named(JobsTexts::kRowArrowImage));
  contentView()->addSubview(iconImageView_);
}

void ToolTableViewCell::loadData(const ToolModel& tool) {
  toolNameLabel_->setText(tool.toolName);
  toolImageView_->setImage(ui::Image::named(tool.toolImage));
}

// With bounds of 320 by 44 the picture is at x 15, y 11, the name starts at 2 * 15 + 22 = 52 and
// is 320 - 52 - 30 - 14 = 224 wide, and the arrow is at x 291, y 15. That leaves 15 points between
// the name and the arrow.
void ToolTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  toolImageView_->setFrame({kInset, (bounds.height() - kPictureSide) / 2, kPictureSide, kPictureSide});
  const double x = 2 * kInset + kPictureSide;
  toolNameLabel_->setFrame({x, 0, bounds.width() - x - 2 * kInset - kArrowSide, bounds.height()});
  iconImageView_->setFrame({bounds.width() - kInset - kArrowSide, (bounds.height() - kArrowSide) / 2, kArrowSide, kArrowSide});
}

std::shared_ptr<EmploySetTableViewCell> EmploySetTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<EmploySetTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<EmploySetTableViewCell>();
}

EmploySetTableViewCell::EmploySetTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  avatarImageView_ = ui::ImageView::create(ui::Image::named(JobsTexts::kResumeStateImage));
  contentView()->addSubview(avatarImageView_);
  label_ = rowLabel();
  contentView()->addSubview(label_);
  switchBtn_ = ui::Switch::create();
  // The switch lives inside the row and goes with it, so its action may name the row.
  switchBtn_->addAction([this](ui::Control&) { onclickSwitchButton(); }, ui::Control::ValueChanged);
  contentView()->addSubview(switchBtn_);
}

// Sets position, permission and text together, so a reused row keeps none of its former state.
void EmploySetTableViewCell::show(bool visible, bool enabled) {
  switchBtn_->setOn(visible);
  switchBtn_->setEnabled(enabled);
  label_->setText(visible ? JobsTexts::kVisible : JobsTexts::kHidden);
}

// The text follows the switch at once, before anyone is told. As the callback runs last, a show()
// made from inside it has the final say on the row.
void EmploySetTableViewCell::onclickSwitchButton() {
  label_->setText(switchBtn_->isOn() ? JobsTexts::kVisible : JobsTexts::kHidden);
  if (onSwitch_) onSwitch_(switchBtn_->isOn());
}

// With bounds of 320 by 44 the text runs from x 52 for 320 - 52 - 30 - 51 = 187 points, and the
// switch sits at x 254, y 6.5.
void EmploySetTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  avatarImageView_->setFrame({kInset, (bounds.height() - kPictureSide) / 2, kPictureSide, kPictureSide});
  const double x = 2 * kInset + kPictureSide;
  label_->setFrame({x, 0, bounds.width() - x - 2 * kInset - kSwitchWidth, bounds.height()});
  switchBtn_->setFrame({bounds.width() - kInset - kSwitchWidth, (bounds.height() - kSwitchHeight) / 2, kSwitchWidth, kSwitchHeight});
}
