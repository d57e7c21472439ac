/*
 * Shows one suggested doctor in a card under a title line and passes the taps on to blocks.
 * cellWithTableView builds the views once for a new row and reuses them later, so setModel only
 * refills them and has to set everything that differs between doctors. Each tap handler ignores a
 * selected button, then tests the network, then calls a block if one is set; a tap on the doctor
 * also waits for a friend look-up before the card's block is called.
 */
#include "Circle/InterestedCell.h"

#include "Account/DoctorIdenTool.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleFriends.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "Tool/BasicFunctions.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr double kEdge = 10;
constexpr double kTitleHeight = 30;
constexpr double kSeeAllWidth = 80;
constexpr double kCardY = 35;
constexpr double kCardHeight = 80;
constexpr double kPhoto = 50;
constexpr double kPhotoY = 15;
// Comes to 70: the photo's 50 with an edge of 10 on either side.
constexpr double kTextX = kEdge + kPhoto + kEdge;
constexpr double kNameY = 15;
constexpr double kLineHeight = 22;
constexpr double kAddWidth = 70;
constexpr double kAddHeight = 30;
constexpr double kTitleFontSize = 14;
constexpr double kNameFontSize = 16;
constexpr double kInfoFontSize = 13;
constexpr int kNobodySignedIn = 0;
constexpr const char* kGrey = "#999999";
const ui::Color kBackground = ui::Color::rgba(0.94, 0.94, 0.96, 1);
}  // namespace

std::shared_ptr<InterestedCell> InterestedCell::cellWithTableView(ui::TableView& table) {
  auto cell = std::dynamic_pointer_cast<InterestedCell>(table.dequeueReusableCell(kIdentifier));
  if (!cell) {
    // build() needs a shared pointer to the row for its button targets, which can't be had inside
    // the constructor. A row made without it has no views for setModel to fill.
    cell = std::make_shared<InterestedCell>();
    cell->build();
  }
  cell->contentView()->setBackgroundColor(kBackground);
  return cell;
}

InterestedCell::InterestedCell() : ui::TableViewCell(Style::Default, kIdentifier) {}

void InterestedCell::build() {
  const double width = CircleMeasure::screenWidth();
  auto self = selfAs<InterestedCell>();
  auto title = ui::Label::create({kEdge, 0, width - kSeeAllWidth - kEdge, kTitleHeight});
  title->setFont(ui::Font::systemFont(kTitleFontSize));
  title->setTextColor(CircleMeasure::colour(kGrey));
  title->setText(circleTexts::kInterestedTitle);
  contentView()->addSubview(title);
  scanAll_ = ui::Button::create(ui::Button::Type::System, {width - kSeeAllWidth, 0, kSeeAllWidth, kTitleHeight});
  scanAll_->setTitle(circleTexts::kSeeAll, ui::Control::Normal);
  scanAll_->setTitleColor(CircleMeasure::colour(kGrey), ui::Control::Normal);
  scanAll_->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
  scanAll_->setTag(circleKeys::kSeeAllTag);
  scanAll_->addTarget(self, &InterestedCell::touchUpScanAllButtonAction, ui::Control::TouchUpInside);
  contentView()->addSubview(scanAll_);

  bgView_ = ui::View::create({0, kCardY, width, kCardHeight});
  bgView_->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(bgView_);
  imageIcon_ = ui::ImageView::create({kEdge, kPhotoY, kPhoto, kPhoto});
  imageIcon_->setClipsToBounds(true);
  bgView_->addSubview(imageIcon_);
  // On a screen 360 wide the label runs from 70 to 270, which leaves 10 points before the add
  // button at 280.
  nameLabel_ = ui::Label::create({kTextX, kNameY, width - kTextX - kAddWidth - 2 * kEdge, kLineHeight});
  nameLabel_->setTextColor(CircleMeasure::colour(circleKeys::kAccentColour));
  nameLabel_->setFont(ui::Font::systemFont(kNameFontSize));
  bgView_->addSubview(nameLabel_);
  doctorInfo_ = ui::Label::create({kTextX, kNameY + kLineHeight + 4, nameLabel_->frame().width(), kLineHeight});
  doctorInfo_->setTextColor(CircleMeasure::colour(kGrey));
  doctorInfo_->setFont(ui::Font::systemFont(kInfoFontSize));
  bgView_->addSubview(doctorInfo_);
  // The photo and the name open the doctor's card.
  nameButton_ = ui::Button::create(ui::Button::Type::Custom, {0, 0, nameLabel_->frame().x() + nameLabel_->frame().width(),
                                                              kCardHeight});
  nameButton_->addTarget(self, &InterestedCell::nameTouserInfoMationAction, ui::Control::TouchUpInside);
  // Added after the photo and the labels so that it lies over them and takes their taps; it ends
  // where the name label ends, clear of the add button.
  bgView_->addSubview(nameButton_);
  addFir_ = ui::Button::create(ui::Button::Type::System,
                               {width - kAddWidth - kEdge, (kCardHeight - kAddHeight) / 2, kAddWidth, kAddHeight});
  addFir_->setTitle(circleTexts::kAddFriend, ui::Control::Normal);
  addFir_->setTitleColor(CircleMeasure::colour(circleKeys::kAccentColour), ui::Control::Normal);
  addFir_->addTarget(self, &InterestedCell::addFriends, ui::Control::TouchUpInside);
  bgView_->addSubview(addFir_);
}

void InterestedCell::setModel(userInfoMode model) {
  model_ = std::move(model);
  iconLoader_.setImageWithURL(imageIcon_, model_.photo, ui::Image::named(circleKeys::kPhotoPlaceholder),
                              {kPhoto, kPhoto});
  doctorInfo_->setText(!model_.subject.empty() ? model_.subject : model_.hospital);
  nameLabel_->setText(model_.realname);
  // The button has no title of its own, so the name is given for screen readers and has to be
  // renewed with each doctor.
  nameButton_->setAccessibilityLabel(model_.realname);
  // Set both ways on every fill, because a reused row may have hidden the button for the doctor
  // before.
  addFir_->setHidden(CircleFeed::isRelated(model_.relation));
}

void InterestedCell::addFriends(ui::Button& button) {
  if (button.isSelected()) return;
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // An empty userid leaves nobody to ask, so the tap is handed to the log-in block instead.
  if (!model_.userid.empty()) {
    if (addSender_) addSender_(model_.userid, model_.relation);
  } else if (goLogin_) {
    goLogin_(button.tag());
  }
}

void InterestedCell::nameTouserInfoMationAction(ui::Button& button) {
  if (button.isSelected()) return;
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    if (goLogin_) goLogin_(1);
    return;
  }
  auto weak = weakSelf<InterestedCell>();
  // Copied at the tap: the row may be refilled with another doctor before the answer comes, and
  // the card must be that of the doctor tapped.
  const std::string userid = model_.userid;
  friends_.ask(userid, weak, [weak, userid](const std::string& friendFlag) {
    // The block is read when the answer arrives, not at the tap, and a row gone by then opens
    // nothing.
    auto self = weak.lock();
    if (self && self->toUserInfo_) self->toUserInfo_(userid, friendFlag);
  });
}

void InterestedCell::touchUpScanAllButtonAction(ui::Button& button) {
  if (button.isSelected()) return;
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // The tag is the one build() put on the button, kSeeAllTag.
  if (sender_) sender_(button.tag());
}
