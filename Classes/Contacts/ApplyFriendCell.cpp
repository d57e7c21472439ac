/*
 * Builds the row's views once in the constructor and places them anew in layoutSubviews from the
 * current bounds. A tap on the button runs addFriend, which passes the stored index path to the
 * delegate. Rows have to come from create(), because the constructor alone leaves the button
 * without a target.
 */
#include "Contacts/ApplyFriendCell.h"

#include "Contacts/ContactsTexts.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kButtonWidth = 50;
constexpr double kButtonHeight = 30;
// Distance from the right edge to the button's left edge; with a width of 50 it leaves a margin of
// 10.
constexpr double kButtonFromRight = 60;

}  // namespace

std::shared_ptr<ApplyFriendCell> ApplyFriendCell::create() {
  auto cell = std::make_shared<ApplyFriendCell>();
  // The button needs a shared pointer to the cell as its target, and that exists only after
  // make_shared has returned.
  cell->addButton_->addTarget(cell, &ApplyFriendCell::addFriend, ui::Control::TouchUpInside);
  return cell;
}

ApplyFriendCell::ApplyFriendCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  headerImageView_ = ui::ImageView::create({10, 10, 40, 40});
  headerImageView_->setBackgroundColor(ui::Color::clearColor());
  headerImageView_->setCornerRadius(5);
  headerImageView_->setClipsToBounds(true);
  contentView()->addSubview(headerImageView_);
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::boldSystemFont(15));
  titleLabel_->setTextColor(ui::Color::blackColor());
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(titleLabel_);
  contentLabel_ = ui::Label::create();
  contentLabel_->setFont(ui::Font::systemFont(14));
  contentLabel_->setTextColor(ui::Color::grayColor());
  // Zero lifts the limit on lines, so a long text wraps within the label's frame.
  contentLabel_->setNumberOfLines(0);
  contentLabel_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(contentLabel_);
  addButton_ = ui::Button::create(ui::Button::Type::Custom, {0, 0, kButtonWidth, kButtonHeight});
  addButton_->setTitle(std::string(ContactsTexts::Apply::kAccept));
  addButton_->setTitleColor(ui::Color::whiteColor());
  addButton_->titleLabel()->setFont(ui::Font::systemFont(14));
  addButton_->setBackgroundImage(ui::Image::named("addButton_public"));
  addButton_->setClipsToBounds(true);
  contentView()->addSubview(addButton_);
  bottomLineView_ = ui::View::create();
  bottomLineView_->setBackgroundColor(ui::Color::rgba(207 / 255.0, 210 / 255.0, 213 / 255.0, 0.7));
  contentView()->addSubview(bottomLineView_);
}

void ApplyFriendCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  addButton_->setFrame({bounds.width() - kButtonFromRight, (bounds.height() - kButtonHeight) / 2, kButtonWidth,
                        kButtonHeight});
  // The 180 is the 60 left of the text, taken by the picture and its margins, plus 120 kept free
  // on the right. At a width of 320 the text is 140 wide and ends at 200, while the button starts
  // at 260.
  const double width = bounds.width() - 180;
  // The layout depends on the content text, so a change to that text needs a new layout pass. In a
  // row 60 high, a filled content label runs from 30 to 50 below the title. With no content the
  // title takes the full 40 between the margins and is centred in the row.
  if (!contentLabel_->text().empty()) {
    titleLabel_->setFrame({60, 10, width, 20});
    contentLabel_->setFrame({60, 30, width, bounds.height() - 40});
  } else {
    titleLabel_->setFrame({60, 10, width, bounds.height() - 20});
    contentLabel_->setFrame({});
  }
  bottomLineView_->setFrame({0, bounds.height() - 1, bounds.width(), 1});
}

void ApplyFriendCell::addFriend() {
  // The path is the one last given to setIndexPath, not one worked out from the table. If the
  // delegate is gone, the tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->applyCellAddFriendAtIndexPath(indexPath_);
}

void ApplyFriendCell::refuseFriend() {
  if (auto delegate = delegate_.lock()) delegate->applyCellRefuseFriendAtIndexPath(indexPath_);
}
