#include "Circle/RelaNameDetailHeaderView.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CirclePostParts.h"
#include "Circle/CircleTexts.h"
#include "Circle/PhotoContainer.h"
#include "base/Text.h"
#include "base/Value.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;
namespace parts = CirclePost;

namespace {
constexpr double kFontSize = 14;
constexpr double kNameButtonWidth = 68;
constexpr double kJobY = 33;
constexpr double kTextY = 69;
constexpr double kDeleteRight = 71;
constexpr double kDeleteY = 12;
constexpr double kDeleteWidth = 60;
constexpr double kDeleteHeight = 28;
// Under a text that does not fold, before the card, the pictures or the bar.
constexpr double kMediaGap = 16;
// Under the department and time line, for a card without text.
constexpr double kCardUnderLine = 8;
// What the card adds under a text and without one.
constexpr double kCardRoom = 77;
constexpr double kCardRoomWithoutText = 45.5;
// The switch's room when folded or whole, and the room of a short text's gap.
constexpr double kSwitchRoom = 32;
constexpr double kShortRoom = 19;
// The photo, the gaps and the bar.
constexpr double kFixedRoom = 102;
// Authors asked already, or friends: no friend button.
constexpr int kFirstAskedRelation = 2;
constexpr int kLastAskedRelation = 4;
constexpr const char* kGrey = "#999999";
constexpr const char* kTextColour = "#333333";
constexpr const char* kDeleteImage = "deletePicture1";
constexpr const char* kFriendImage = "addpic3";
constexpr const char* kLineGap = "  ";

std::string countText(const std::string& count) {
  return base::text::format(circleTexts::kCountFormat, count.empty() ? "0" : count.c_str());
}
}  // namespace

std::shared_ptr<RelaNameDetailHeaderView> RelaNameDetailHeaderView::create(const RelaNameDetailMode& post,
                                                                           bool offersDeletion) {
  auto header = std::make_shared<RelaNameDetailHeaderView>(ui::Rect{0, 0, CircleMeasure::screenWidth(), 0});
  header->build(post, offersDeletion);
  return header;
}

RelaNameDetailHeaderView::RelaNameDetailHeaderView(ui::Rect frame) : ui::View(frame) {}

double RelaNameDetailHeaderView::textHeight(const std::string& content) {
  return CircleMeasure::sizeWithString(content, kFontSize, CircleMeasure::screenWidth() - 2 * parts::kEdge).height;
}

double RelaNameDetailHeaderView::pictureBlockHeight(std::size_t thumbnails) {
  return CircleMeasure::pictureRoom(static_cast<int>(std::min<std::size_t>(thumbnails, PhotoContainer::kTiles)));
}

double RelaNameDetailHeaderView::heightFor(const RelaNameDetailMode& post) {
  auto flags = BoolEstance::sharedInstance();
  double text = textHeight(post.content);
  double room = kSwitchRoom;
  if (flags->isScanAll()) {
    flags->setIsSelect(false);
  } else {
    flags->setIsSelect(true);
    room = kShortRoom;
    if (text > kFoldHeight) {
      text = kFoldedHeight;
      room = kSwitchRoom;
    }
  }
  double media = pictureBlockHeight(post.minimgs.size());
  if (!post.share.share_link.empty()) media = post.content.empty() ? kCardRoomWithoutText : kCardRoom;
  return room + text + media + kFixedRoom;
}

void RelaNameDetailHeaderView::buildAuthor(const RelaNameDetailMode& post) {
  headerImage_ = ui::ImageView::create({parts::kEdge, parts::kPhotoY, parts::kPhotoSide, parts::kPhotoSide});
  photoLoader_.setImageWithURL(headerImage_, post.userphoto, ui::Image::named(circleKeys::kPhotoPlaceholder),
                               {parts::kPhotoSide, parts::kPhotoSide});
  addSubview(headerImage_);
  photoButton_ = ui::Button::create(ui::Button::Type::System, headerImage_->frame());
  photoButton_->setUserInteractionEnabled(true);
  photoButton_->setAccessibilityLabel(post.nickname);
  addSubview(photoButton_);

  nameButton_ = ui::Button::create(ui::Button::Type::System,
                                   {parts::kLineX, parts::kNameY, kNameButtonWidth, parts::kLineHeight});
  nameButton_->setUserInteractionEnabled(true);
  nameButton_->setTag(kControlTag);
  nameButton_->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
  nameButton_->setTitleColor(CircleMeasure::colour(circleKeys::kAccentColour), ui::Control::Normal);
  nameButton_->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
  nameButton_->setAccessibilityLabel(post.nickname);
  auto name = ui::Label::create({0, 0, parts::kLineWidth, parts::kLineHeight});
  name->setTextAlignment(ui::TextAlignment::Left);
  name->setTextColor(CircleMeasure::colour(kGrey));
  name->setFont(ui::Font::systemFont(kFontSize));
  name->setUserInteractionEnabled(false);
  std::string line = post.nickname;
  line += kLineGap;
  line += post.user.job;
  name->setAttributedText(CirclePost::nameLine(line, post.nickname));
  nameButton_->addSubview(name);
  addSubview(nameButton_);

  jobLabel_ = ui::Label::create({parts::kLineX, kJobY, parts::kLineWidth, parts::kLineHeight});
  jobLabel_->setTextAlignment(ui::TextAlignment::Left);
  jobLabel_->setTextColor(CircleMeasure::colour(kGrey));
  jobLabel_->setFont(ui::Font::systemFont(kFontSize));
  jobLabel_->setUserInteractionEnabled(true);
  std::string second = post.createtime;
  if (!post.user.subject.empty()) {
    second = post.user.subject;
    second += kLineGap;
    second += post.createtime;
  }
  jobLabel_->setText(second);
  addSubview(jobLabel_);
}

void RelaNameDetailHeaderView::buildDeleteButton(const RelaNameDetailMode& post, bool offersDeletion) {
  const double width = CircleMeasure::screenWidth();
  deleteButton_ =
      ui::Button::create(ui::Button::Type::System, {width - kDeleteRight, kDeleteY, kDeleteWidth, kDeleteHeight});
  deleteButton_->setBackgroundColor(ui::Color::clearColor());
  deleteButton_->setTitleColor(CircleMeasure::colour(kGrey), ui::Control::Normal);
  deleteButton_->setTag(kControlTag);
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (!post.userid.empty() && post.userid == pid) {
    deleteButton_->setBackgroundImage(ui::Image::named(kDeleteImage), ui::Control::Normal);
    deleteButton_->setTitle(std::string(circleTexts::kDeleteMarker), ui::Control::Normal);
    deleteButton_->setAccessibilityLabel(circleTexts::kDeleteLabel);
    // A page that cannot hand the post back to its feed could only close: it offers none.
    deleteButton_->setHidden(!offersDeletion);
  } else {
    const int relation = base::intValue(post.relation);
    deleteButton_->setHidden(relation >= kFirstAskedRelation && relation <= kLastAskedRelation);
    deleteButton_->setBackgroundImage(ui::Image::named(kFriendImage), ui::Control::Normal);
    deleteButton_->setTitle(std::string(circleTexts::kFriendMarker), ui::Control::Normal);
    deleteButton_->setAccessibilityLabel(circleTexts::kFriendLabel);
  }
  addSubview(deleteButton_);
}

void RelaNameDetailHeaderView::build(const RelaNameDetailMode& post, bool offersDeletion) {
  setBackgroundColor(ui::Color::whiteColor());
  buildAuthor(post);
  buildDeleteButton(post, offersDeletion);

  auto flags = BoolEstance::sharedInstance();
  const ui::Size measured =
      CircleMeasure::sizeWithString(post.content, kFontSize, CircleMeasure::screenWidth() - 2 * parts::kEdge);
  const double measuredWidth = measured.width;
  double text = measured.height;
  contentText_ = ui::Label::create({parts::kEdge, kTextY, measuredWidth, text});
  contentText_->setTextColor(CircleMeasure::colour(kTextColour));
  contentText_->setFont(ui::Font::systemFont(kFontSize));
  contentText_->setTextAlignment(ui::TextAlignment::Left);
  contentText_->setNumberOfLines(0);
  contentText_->setText(post.content);
  if (flags->isScanAll()) {
    flags->setIsSelect(false);
  } else {
    flags->setIsSelect(true);
    if (text > kFoldHeight) text = kFoldedHeight;
  }
  contentText_->setFrame({parts::kEdge, kTextY, measuredWidth, text});
  addSubview(contentText_);
  const double textBottom = kTextY + text;

  const bool longText = text > kFoldHeight;
  double anchor = textBottom + kMediaGap;
  if (longText) {
    allTextButton_ = CirclePost::makeFoldButton(textBottom, flags->isScanAll(), 0);
    allTextButton_->setTag(kControlTag);
    contentText_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(allTextButton_);
    anchor = allTextButton_->frame().y() + allTextButton_->frame().height();
  }

  double barY = anchor;
  if (!post.share.share_link.empty()) {
    double cardY = anchor;
    if (!longText && post.content.empty())
      cardY = jobLabel_->frame().y() + jobLabel_->frame().height() + kCardUnderLine;
    linkCard_ = CirclePost::makeLinkCard(post.share, cardY, cardLoader_);
    addSubview(linkCard_);
    barY = cardY + CirclePost::kLinkCardHeight + kMediaGap;
  } else if (!post.minimgs.empty()) {
    photoC_ = PhotoContainer::create();
    photoC_->setPicUrls(post.minimgs);
    const ui::Size room = PhotoContainer::sizeWithPhotosCount(static_cast<long>(post.minimgs.size()));
    photoC_->setFrame({parts::kEdge, anchor, room.width, room.height});
    addSubview(photoC_);
    bringSubviewToFront(photoC_);
    barY = anchor + pictureBlockHeight(post.minimgs.size());
  }

  bar_ = FeedActionBar::make({0, barY}, base::intValue(post.is_praise) == 1);
  bar_.praLabel->setText(countText(post.praiseNum));
  bar_.commmitLabel->setText(countText(post.commentNum));
  addSubview(bar_.view);
  setHidden(post.nickname.empty());
}

void RelaNameDetailHeaderView::showPraise(const RelaNameDetailMode& post) {
  const bool praised = base::intValue(post.is_praise) == 1;
  bar_.PraImageView->setImage(ui::Image::named(praised ? circleKeys::kPraisedImage : circleKeys::kPraiseImage));
  bar_.praLabel->setText(countText(post.praiseNum));
}
