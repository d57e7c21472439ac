/*
 * Builds and refreshes the header of a real-name post: author lines, text with a fold switch, link
 * card or picture grid, and action bar. showing() keeps the present view when its parts suit the
 * new post and otherwise makes another; either way show() fills in the data and stacks the parts
 * from top to bottom. heightFor() reckons the height separately, from constants, so a change of
 * spacing in show() has to be made there too. Both read from the shared BoolEstance whether the
 * text is opened, and set its select flag to the opposite.
 */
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

// An empty count shows as 0 rather than as a gap. The count goes into the format as text and is
// not parsed.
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

// The count is capped before the cast to int, so more thumbnails than the grid has tiles take no
// more room than a full grid.
double RelaNameDetailHeaderView::pictureBlockHeight(std::size_t thumbnails) {
  return CircleMeasure::pictureRoom(static_cast<int>(std::min<std::size_t>(thumbnails, PhotoContainer::kTiles)));
}

// Adds up the room around the text, the text, the media and the fixed parts. A short text 30 high
// with a link card, not opened, gives 19 + 30 + 77 + 102 = 228. A text above kFoldHeight counts as
// kFoldedHeight and takes 32 in place of the 19.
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
  // A link card takes the place of pictures, as in build(), so its room replaces theirs and is not
  // added to it.
  if (!post.share.share_link.empty()) media = post.content.empty() ? kCardRoomWithoutText : kCardRoom;
  return room + text + media + kFixedRoom;
}

std::shared_ptr<RelaNameDetailHeaderView> RelaNameDetailHeaderView::showing(
    const std::shared_ptr<RelaNameDetailHeaderView>& kept, const RelaNameDetailMode& post, bool offersDeletion) {
  // The result may be another view than `kept`, so the caller has to use the returned one.
  if (!kept || !kept->fits(post)) return create(post, offersDeletion);
  kept->show(post, offersDeletion);
  return kept;
}

ui::Size RelaNameDetailHeaderView::measuredText(const std::string& content) {
  // One refresh needs the same text's size several times, in fits(), build() and show(), so the
  // last answer is kept. The optional tells "not measured yet" from an empty text. Only the
  // content is compared, so the answer holds as long as the screen width stays the same.
  if (!measuredContent_ || *measuredContent_ != content) {
    measured_ = CircleMeasure::sizeWithString(content, kFontSize, CircleMeasure::screenWidth() - 2 * parts::kEdge);
    measuredContent_ = content;
  }
  return measured_;
}

bool RelaNameDetailHeaderView::fits(const RelaNameDetailMode& post) {
  const bool longText = measuredText(post.content).height > kFoldHeight;
  const bool card = !post.share.share_link.empty();
  const bool grid = !card && !post.minimgs.empty();
  // show() moves and refills parts but never adds or removes one, so the header fits only if
  // switch, grid and card are each present exactly when the post needs them.
  if (static_cast<bool>(allTextButton_) != longText || static_cast<bool>(photoC_) != grid ||
      static_cast<bool>(linkCard_) != card)
    return false;
  // Card and grid get their contents only in build(), so these have to match as well.
  if (card) return cardImage_ == post.share.share_img && cardTitle_ == post.share.share_title;
  return !grid || photoC_->picUrls() == post.minimgs;
}

void RelaNameDetailHeaderView::buildAuthor() {
  headerImage_ = ui::ImageView::create({parts::kEdge, parts::kPhotoY, parts::kPhotoSide, parts::kPhotoSide});
  addSubview(headerImage_);
  photoButton_ = ui::Button::create(ui::Button::Type::System, headerImage_->frame());
  photoButton_->setUserInteractionEnabled(true);
  addSubview(photoButton_);

  nameButton_ = ui::Button::create(ui::Button::Type::System,
                                   {parts::kLineX, parts::kNameY, kNameButtonWidth, parts::kLineHeight});
  nameButton_->setUserInteractionEnabled(true);
  nameButton_->setTag(kControlTag);
  nameButton_->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
  nameButton_->setTitleColor(CircleMeasure::colour(circleKeys::kAccentColour), ui::Control::Normal);
  nameButton_->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
  nameLine_ = ui::Label::create({0, 0, parts::kLineWidth, parts::kLineHeight});
  nameLine_->setTextAlignment(ui::TextAlignment::Left);
  nameLine_->setTextColor(CircleMeasure::colour(kGrey));
  nameLine_->setFont(ui::Font::systemFont(kFontSize));
  // With its own interaction off, the label leaves the tap to the button that holds it.
  nameLine_->setUserInteractionEnabled(false);
  nameButton_->addSubview(nameLine_);
  addSubview(nameButton_);

  jobLabel_ = ui::Label::create({parts::kLineX, kJobY, parts::kLineWidth, parts::kLineHeight});
  jobLabel_->setTextAlignment(ui::TextAlignment::Left);
  jobLabel_->setTextColor(CircleMeasure::colour(kGrey));
  jobLabel_->setFont(ui::Font::systemFont(kFontSize));
  jobLabel_->setUserInteractionEnabled(true);
  addSubview(jobLabel_);
}

void RelaNameDetailHeaderView::showAuthor(const RelaNameDetailMode& post) {
  photoLoader_.setImageWithURL(headerImage_, post.userphoto, ui::Image::named(circleKeys::kPhotoPlaceholder),
                               {parts::kPhotoSide, parts::kPhotoSide});
  photoButton_->setAccessibilityLabel(post.nickname);
  nameButton_->setAccessibilityLabel(post.nickname);
  std::string line = post.nickname;
  line += kLineGap;
  line += post.user.job;
  nameLine_->setAttributedText(CirclePost::nameLine(line, post.nickname));
  // Without a department the line is the time alone and does not open with a gap; with one it
  // reads like "Cardiology  10:20".
  std::string second = post.createtime;
  if (!post.user.subject.empty()) {
    second = post.user.subject;
    second += kLineGap;
    second += post.createtime;
  }
  jobLabel_->setText(second);
}

void RelaNameDetailHeaderView::buildDeleteButton() {
  const double width = CircleMeasure::screenWidth();
  deleteButton_ =
      ui::Button::create(ui::Button::Type::System, {width - kDeleteRight, kDeleteY, kDeleteWidth, kDeleteHeight});
  deleteButton_->setBackgroundColor(ui::Color::clearColor());
  deleteButton_->setTitleColor(CircleMeasure::colour(kGrey), ui::Control::Normal);
  deleteButton_->setTag(kControlTag);
  addSubview(deleteButton_);
}

// One button serves two purposes: deletion on the doctor's own post, the friend button on
// another's. Each branch sets visibility, picture, title and label, because a kept header may have
// shown the other kind before.
void RelaNameDetailHeaderView::showDeleteButton(const RelaNameDetailMode& post, bool offersDeletion) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // Without the first test, a post lacking a userid would pass as the doctor's own whenever pid is
  // empty too.
  if (!post.userid.empty() && post.userid == pid) {
    deleteButton_->setBackgroundImage(ui::Image::named(kDeleteImage), ui::Control::Normal);
    deleteButton_->setTitle(std::string(circleTexts::kDeleteMarker), ui::Control::Normal);
    deleteButton_->setAccessibilityLabel(circleTexts::kDeleteLabel);
    // A page that cannot hand the post back to its feed could only close: it offers none.
    deleteButton_->setHidden(!offersDeletion);
  } else {
    const int relation = base::intValue(post.relation);
    // A relation of 2, 3 or 4 hides the button; 1 or 5 shows it.
    deleteButton_->setHidden(relation >= kFirstAskedRelation && relation <= kLastAskedRelation);
    deleteButton_->setBackgroundImage(ui::Image::named(kFriendImage), ui::Control::Normal);
    deleteButton_->setTitle(std::string(circleTexts::kFriendMarker), ui::Control::Normal);
    deleteButton_->setAccessibilityLabel(circleTexts::kFriendLabel);
  }
}

void RelaNameDetailHeaderView::build(const RelaNameDetailMode& post, bool offersDeletion) {
  setBackgroundColor(ui::Color::whiteColor());
  buildAuthor();
  buildDeleteButton();

  // From here on the parts get provisional places; the show() call at the end gives text, switch,
  // card, pictures and bar their real ones.
  contentText_ = ui::Label::create({parts::kEdge, kTextY, 0, 0});
  contentText_->setTextColor(CircleMeasure::colour(kTextColour));
  contentText_->setFont(ui::Font::systemFont(kFontSize));
  contentText_->setTextAlignment(ui::TextAlignment::Left);
  contentText_->setNumberOfLines(0);
  addSubview(contentText_);
  // Folded or whole, a text taller than the fold has the switch.
  if (measuredText(post.content).height > kFoldHeight) {
    allTextButton_ = CirclePost::makeFoldButton(kTextY, BoolEstance::sharedInstance()->isScanAll(), 0);
    allTextButton_->setTag(kControlTag);
    contentText_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(allTextButton_);
  }

  if (!post.share.share_link.empty()) {
    linkCard_ = CirclePost::makeLinkCard(post.share, 0, cardLoader_);
    // Kept so that fits() can tell whether a later post would need another card.
    cardImage_ = post.share.share_img;
    cardTitle_ = post.share.share_title;
    addSubview(linkCard_);
  } else if (!post.minimgs.empty()) {
    photoC_ = PhotoContainer::create();
    photoC_->setPicUrls(post.minimgs);
    addSubview(photoC_);
    bringSubviewToFront(photoC_);
  }

  bar_ = FeedActionBar::make({0, 0}, base::intValue(post.is_praise) == 1);
  addSubview(bar_.view);
  show(post, offersDeletion);
}

void RelaNameDetailHeaderView::show(const RelaNameDetailMode& post, bool offersDeletion) {
  showAuthor(post);
  showDeleteButton(post, offersDeletion);

  auto flags = BoolEstance::sharedInstance();
  const ui::Size measured = measuredText(post.content);
  double text = measured.height;
  contentText_->setText(post.content);
  if (flags->isScanAll()) {
    flags->setIsSelect(false);
  } else {
    flags->setIsSelect(true);
    // Only the height is cut, the width stays as measured; build() has set long texts to truncate
    // at the tail.
    if (text > kFoldHeight) text = kFoldedHeight;
  }
  contentText_->setFrame({parts::kEdge, kTextY, measured.width, text});
  const double textBottom = kTextY + text;

  // Where the next part starts. A text 40 high without a switch ends at 69 + 40 = 109, so that is
  // 125. A switch sits directly under the text, and the next part then starts at its lower edge,
  // without the 16.
  double anchor = textBottom + kMediaGap;
  if (allTextButton_) {
    CirclePost::showFoldState(*allTextButton_, flags->isScanAll());
    ui::Rect frame = allTextButton_->frame();
    frame.origin.y = textBottom;
    allTextButton_->setFrame(frame);
    anchor = frame.y() + frame.height();
  }

  double barY = anchor;
  if (linkCard_) {
    double cardY = anchor;
    // With no text the card moves up under the department line, to 33 + kLineHeight + 8, and does
    // not keep the empty text's place.
    if (!allTextButton_ && post.content.empty())
      cardY = jobLabel_->frame().y() + jobLabel_->frame().height() + kCardUnderLine;
    ui::Rect frame = linkCard_->frame();
    frame.origin.y = cardY;
    linkCard_->setFrame(frame);
    barY = cardY + CirclePost::kLinkCardHeight + kMediaGap;
  } else if (photoC_) {
    // The same pictures as when the grid was made: only those that never came are asked again.
    photoC_->askAgainForMissing();
    const ui::Size room = PhotoContainer::sizeWithPhotosCount(static_cast<long>(post.minimgs.size()));
    photoC_->setFrame({parts::kEdge, anchor, room.width, room.height});
    // The bar's place comes from the same function that heightFor() uses, not from the grid's own
    // frame, so that the two agree.
    barY = anchor + pictureBlockHeight(post.minimgs.size());
  }

  ui::Rect barFrame = bar_.view->frame();
  barFrame.origin.y = barY;
  bar_.view->setFrame(barFrame);
  showPraise(post);
  bar_.commmitLabel->setText(countText(post.commentNum));
  // A post without an author's name hides the whole header; the next show() with a name brings it
  // back.
  setHidden(post.nickname.empty());
}

// Changes only the praise picture and count and moves nothing, so it needs no new layout.
void RelaNameDetailHeaderView::showPraise(const RelaNameDetailMode& post) {
  const bool praised = base::intValue(post.is_praise) == 1;
  bar_.PraImageView->setImage(ui::Image::named(praised ? circleKeys::kPraisedImage : circleKeys::kPraiseImage));
  bar_.praLabel->setText(countText(post.praiseNum));
}
