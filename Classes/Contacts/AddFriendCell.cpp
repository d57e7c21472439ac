/*
 * Lays out one search-result row: the inherited contact row plus a coloured text label near the
 * right edge. The constructor builds the label and fixes its horizontal place, and layoutSubviews
 * then centres it vertically and shortens the row's own text to make room for it.
 */
#include "Contacts/AddFriendCell.h"

#include "Contacts/ContactsKeys.h"
#include "base/LocalizedStrings.h"
#include "ui/Label.h"

namespace {
constexpr double kLabelWidth = 50;
constexpr double kLabelHeight = 30;
// Measured from the cell's right edge to the label's left edge: 60 less the width of 50 leaves a
// gap of 10.
constexpr double kLabelRightInset = 60;
constexpr double kTextNarrowing = 70;
}  // namespace

std::shared_ptr<AddFriendCell> AddFriendCell::create(Style style, std::string reuseIdentifier) {
  auto cell = std::make_shared<AddFriendCell>(style, std::move(reuseIdentifier));
  // Done after make_shared, because no shared pointer to the cell can be had while its constructor
  // runs.
  cell->attachLongPress();
  return cell;
}

AddFriendCell::AddFriendCell(Style style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {
  addLabel_ = ui::Label::create({frame().width() - kLabelRightInset, 0, kLabelWidth, kLabelHeight});
  addLabel_->setBackgroundColor(ui::Color::rgb255(10, 82, 104));
  addLabel_->setTextAlignment(ui::TextAlignment::Center);
  addLabel_->setTextColor(ui::Color::whiteColor());
  addLabel_->setText(base::localizedString(ContactsKeys::Strings::kAdd));
  addLabel_->setFont(ui::Font::systemFont(14));
  contentView()->addSubview(addLabel_);
}

void AddFriendCell::layoutSubviews() {
  BaseTableViewCell::layoutSubviews();
  auto label = textLabel();
  ui::Rect text = label->frame();
  // The base layout has to run first, since this subtracts from whatever width the text label has
  // at that moment.
  text.size.width -= kTextNarrowing;
  label->setFrame(text);
  ui::Rect frame = addLabel_->frame();
  // In a row 50 high the label starts at (50 - 30) / 2 = 10. Only y changes here; x stays as the
  // constructor set it.
  frame.origin.y = (this->frame().height() - kLabelHeight) / 2;
  addLabel_->setFrame(frame);
}
