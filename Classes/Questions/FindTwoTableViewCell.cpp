/*
 * Builds a row with a fixed title and a switch, and passes the switch's changes on to a delegate.
 * The row stores no state of its own: whoever fills it sets the switch, and learns of a change
 * through changeCellSwitch.
 */
#include "Questions/FindTwoTableViewCell.h"

#include "Questions/QuestionsTexts.h"
#include "ui/Label.h"
#include "ui/Switch.h"

namespace {

constexpr double kMargin = 16;
constexpr double kSwitchWidth = 51;
constexpr double kSwitchHeight = 31;

}  // namespace

FindTwoTableViewCell::FindTwoTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  titleLabel_->setText(QuestionsTexts::Find::kPushRow);
  contentView()->addSubview(titleLabel_);
  switchButton_ = ui::Switch::create();
  // The switch lives inside the row and goes with it, so its action may name the row.
  switchButton_->addAction([this](ui::Control& control) { switchChanged(static_cast<ui::Switch&>(control)); },
                           ui::Control::ValueChanged);
  contentView()->addSubview(switchButton_);
}

// The delegate is held weakly; if none is set or it is gone, the change goes unreported.
void FindTwoTableViewCell::switchChanged(ui::Switch& clickSwitch) {
  if (auto delegate = delegate_.lock()) delegate->changeCellSwitch(*this, clickSwitch);
}

void FindTwoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  // Three margins are taken off: left, between and right. At a width of 320 the title runs from 16
  // to 237 and the switch from 253 to 304.
  titleLabel_->setFrame({kMargin, 0, content.width() - 3 * kMargin - kSwitchWidth, content.height()});
  switchButton_->setFrame(
      {content.width() - kMargin - kSwitchWidth, (content.height() - kSwitchHeight) / 2, kSwitchWidth, kSwitchHeight});
}
