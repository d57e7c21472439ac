/*
 * Shows one notice as a photo, a nickname, a time, the notice text and a strip with the post's
 * text. The subviews are built once in awakeFromNib and filled by setNotice for each notice.
 * addAuthorButtons can then lay clear buttons over photo and name that report the author's id; it
 * reads the stored notice, so setNotice has to come first. Reuse takes the buttons and their
 * handler away again.
 */
#include "Circle/NotificationTableViewCell.h"

#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;

namespace {
constexpr double kEdge = 10;
constexpr double kPhoto = 45;
// 10 + 45 + 10 = 65, so texts start one margin to the right of the photo.
constexpr double kTextX = kEdge + kPhoto + kEdge;
constexpr double kLineY = 10;
constexpr double kLineHeight = 20;
constexpr double kTimeWidth = 110;
constexpr double kNoticeY = 34;
constexpr double kStripY = 60;
constexpr double kStripHeight = 38;
constexpr double kStripInset = 6;
constexpr double kNameFontSize = 15;
constexpr double kTimeFontSize = 12;
constexpr double kTextFontSize = 14;
constexpr const char* kTimeColour = "#666666";
constexpr const char* kTextColour = "#999999";
constexpr const char* kStripColour = "#f2f2f2";
}  // namespace

// awakeFromNib is called by hand because the cell is built in code. Without it the labels would be
// null and setNotice would fail.
std::shared_ptr<NotificationTableViewCell> NotificationTableViewCell::create() {
  auto cell = std::make_shared<NotificationTableViewCell>();
  cell->awakeFromNib();
  return cell;
}

std::shared_ptr<NotificationTableViewCell> NotificationTableViewCell::cellWithTableView(ui::TableView& table) {
  // The cast gives null both when no cell is free and when the free one is of another class; a new
  // cell is made in either case.
  if (auto cell = std::dynamic_pointer_cast<NotificationTableViewCell>(table.dequeueReusableCell(kIdentifier)))
    return cell;
  return create();
}

NotificationTableViewCell::NotificationTableViewCell() : ui::TableViewCell(Style::Default, kIdentifier) {}

void NotificationTableViewCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  // The content view holds the buttons too, so clearing the vector alone would leave them on the
  // cell, lying over the next notice.
  for (const auto& button : authorButtons_) button->removeFromSuperview();
  authorButtons_.clear();
  tapped_ = nullptr;
}

void NotificationTableViewCell::awakeFromNib() {
  const double width = CircleMeasure::screenWidth();
  setSelectionStyle(SelectionStyle::None);
  headImage_ = ui::ImageView::create({kEdge, kLineY, kPhoto, kPhoto});
  headImage_->setClipsToBounds(true);
  contentView()->addSubview(headImage_);

  // On a screen 320 wide the name gets 320 - 65 - 110 - 10 = 135 and ends at 200, just where the
  // time label begins.
  nameLabel_ = ui::Label::create({kTextX, kLineY, width - kTextX - kTimeWidth - kEdge, kLineHeight});
  nameLabel_->setFont(ui::Font::systemFont(kNameFontSize));
  contentView()->addSubview(nameLabel_);
  timeLabel_ = ui::Label::create({width - kTimeWidth - kEdge, kLineY, kTimeWidth, kLineHeight});
  timeLabel_->setFont(ui::Font::systemFont(kTimeFontSize));
  timeLabel_->setTextAlignment(ui::TextAlignment::Right);
  timeLabel_->setTextColor(CircleMeasure::colour(kTimeColour));
  contentView()->addSubview(timeLabel_);

  dianzanLabel_ = ui::Label::create({kTextX, kNoticeY, width - kTextX - kEdge, kLineHeight});
  dianzanLabel_->setFont(ui::Font::systemFont(kTextFontSize));
  dianzanLabel_->setTextColor(CircleMeasure::colour(kTextColour));
  contentView()->addSubview(dianzanLabel_);

  contentStrip_ = ui::View::create({kTextX, kStripY, width - kTextX - kEdge, kStripHeight});
  contentStrip_->setBackgroundColor(CircleMeasure::colour(kStripColour));
  contentView()->addSubview(contentStrip_);
  // Placed in the strip's own coordinates. On a width of 320 the strip is 245 wide and the label
  // 245 - 12 = 233.
  contentLabel_ = ui::Label::create(
      {kStripInset, 0, contentStrip_->frame().width() - 2 * kStripInset, kStripHeight});
  contentLabel_->setFont(ui::Font::systemFont(kTextFontSize));
  contentLabel_->setTextColor(CircleMeasure::colour(kTextColour));
  contentLabel_->setNumberOfLines(2);
  contentLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  contentStrip_->addSubview(contentLabel_);
}

void NotificationTableViewCell::setNotice(const NOTInformation& notice) {
  // The copy lets the caller's notice go away, and the buttons read the author from it when they
  // are tapped.
  notice_ = notice;
  headLoader_.setImageWithURL(headImage_, notice_.user.userphoto, ui::Image::named(circleKeys::kPhotoPlaceholder),
                              {kPhoto, kPhoto});
  nameLabel_->setText(notice_.user.nickname);
  timeLabel_->setText(notice_.nomalDate);
  dianzanLabel_->setText(notice_.content);
  contentLabel_->setText(notice_.dynamic);
}

// The given view has to be a direct child of contentView, because its frame is used unchanged for
// a button placed there. Being added later, the button lies on top and takes the touch.
std::shared_ptr<ui::Button> NotificationTableViewCell::authorButton(const ui::View& over) {
  auto button = ui::Button::create(ui::Button::Type::System, over.frame());
  button->setBackgroundColor(ui::Color::clearColor());
  // A clear button has no text to read out, so it is labelled with the nickname, or with the user
  // id when that is empty.
  button->setAccessibilityLabel(notice_.user.nickname.empty() ? notice_.user.userid : notice_.user.nickname);
  // The cell owns the button and the button owns this action, so a strong reference to the cell
  // would close a cycle.
  std::weak_ptr<NotificationTableViewCell> weak = selfAs<NotificationTableViewCell>();
  button->addAction(
      [weak](ui::Control&) {
        auto self = weak.lock();
        if (self && self->tapped_) self->tapped_(self->notice_.user.userid);
      },
      ui::Control::TouchUpInside);
  contentView()->addSubview(button);
  authorButtons_.push_back(button);
  return button;
}

void NotificationTableViewCell::addAuthorButtons(AuthorBlock tapped) {
  // A notice that names nobody has no card to open.
  if (notice_.user.userid.empty()) return;
  tapped_ = std::move(tapped);
  // Photo and name get separate buttons with the same action, so the gap of 10 between them does
  // not react.
  authorButton(*headImage_);
  authorButton(*nameLabel_);
}
