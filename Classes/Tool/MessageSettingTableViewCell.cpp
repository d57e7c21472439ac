/*
 * Builds a settings row from two labels and a switch, lays them out by hand, and passes each
 * switch change to a weakly held delegate. The constructor makes the views once; showDescription
 * fills and unhides the second label. That label's hidden flag then decides in layoutSubviews
 * between a one-line and a two-line layout.
 */
#include "Tool/MessageSettingTableViewCell.h"

#include "ui/Label.h"
#include "ui/Switch.h"

namespace {

constexpr double kMargin = 16;
constexpr double kSwitchWidth = 51;
constexpr double kSwitchHeight = 31;
constexpr double kDescribeHeight = 16;

}  // namespace

MessageSettingTableViewCell::MessageSettingTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(SelectionStyle::None);
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(titleLabel_);
  describeLabel_ = ui::Label::create();
  describeLabel_->setFont(ui::Font::systemFont(12));
  describeLabel_->setTextColor(ui::Color::grayColor());
  describeLabel_->setHidden(true);
  contentView()->addSubview(describeLabel_);
  switchButton_ = ui::Switch::create();
  // The switch lives inside the row and goes with it, so its action may name the row.
  switchButton_->addAction([this](ui::Control& control) { changeSwitch(static_cast<ui::Switch&>(control)); },
                           ui::Control::ValueChanged);
  contentView()->addSubview(switchButton_);
}

void MessageSettingTableViewCell::showDescription(const std::string& text) {
  describeLabel_->setText(text);
  describeLabel_->setHidden(false);
  // The title's frame depends on whether this line is hidden, so the row must be laid out again.
  setNeedsLayout();
}

void MessageSettingTableViewCell::changeSwitch(ui::Switch& clickSwitch) {
  // The row does not keep its delegate alive; once the delegate is gone, a change is dropped.
  if (auto delegate = delegate_.lock()) delegate->changeCellSwitch(*this, clickSwitch);
}

void MessageSettingTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  // At width 375 the text gets 276: it ends at 292, and the switch starts at 308, one margin
  // later.
  const double textWidth = content.width() - 2 * kMargin - kSwitchWidth - kMargin;
  if (describeLabel_->isHidden()) {
    titleLabel_->setFrame({kMargin, 0, textWidth, content.height()});
  } else {
    // At height 60 the title takes 2 to 42 and the description 42 to 58.
    const double titleHeight = content.height() - kDescribeHeight - 4;
    titleLabel_->setFrame({kMargin, 2, textWidth, titleHeight});
    describeLabel_->setFrame({kMargin, 2 + titleHeight, textWidth, kDescribeHeight});
  }
  switchButton_->setFrame(
      {content.width() - kMargin - kSwitchWidth, (content.height() - kSwitchHeight) / 2, kSwitchWidth, kSwitchHeight});
}
