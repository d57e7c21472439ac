/*
 * Lays out one anonymous post as a table row and turns taps on it into a praise request, a call to
 * the feed or a picture viewer. The feed hands over the post with setMode and then calls
 * reloadThePicture to build the views. The layout comes from the arguments of reloadThePicture
 * while the tap handlers read mode_, so both calls have to describe the same post. heightFor and
 * the layout use the same sums and agree only for the same pictures.
 */
#include "Circle/FalseRelaNameTableViewCell.h"

#include "Account/DoctorIdenTool.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/PhotoContainer.h"
#include "Circle/PostPictures.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kEdge = 10;
constexpr double kTextHeight = 126;
constexpr double kFontSize = 14;
constexpr const char* kTextColour = "#333333";
constexpr int kNobodySignedIn = 0;
constexpr const char* kIdentifier = "FalseRelaNameTableViewCell";
}  // namespace

namespace circleKeys = CircleKeys;

std::shared_ptr<FalseRelaNameTableViewCell> FalseRelaNameTableViewCell::create() {
  return std::make_shared<FalseRelaNameTableViewCell>();
}

std::shared_ptr<FalseRelaNameTableViewCell> FalseRelaNameTableViewCell::cellWithTableView(ui::TableView& table) {
  // The cast gives null both for an empty reuse queue and for a row of another class; either way a
  // new row is made.
  if (auto cell = std::dynamic_pointer_cast<FalseRelaNameTableViewCell>(table.dequeueReusableCell(kIdentifier)))
    return cell;
  return create();
}

FalseRelaNameTableViewCell::FalseRelaNameTableViewCell() : ui::TableViewCell(Style::Default, kIdentifier) {}

// kPlainHeight is the end of the text's box at 146, the bar's 36 and 1 point over. Pictures that
// need 100 points make the row 283 high, with the bar from 246 to 282.
double FalseRelaNameTableViewCell::heightFor(const RelaNameMode& post) {
  return kPlainHeight + CircleMeasure::pictureRoom(CircleMeasure::pictureCount(post));
}

void FalseRelaNameTableViewCell::reloadThePicture(const std::vector<std::string>& minImgs, const std::string& content,
                                                  int isPraise) {
  const double width = CircleMeasure::screenWidth();
  // Every view of the row is built here for its post: a reused row drops the last post's.
  contentView()->removeAllSubviews();
  // Stays null for a post without pictures, so photoC() can't hand out the grid of the post shown
  // before.
  photoC_.reset();
  bar_ = FeedActionBar::make({0, kTextBottom}, isPraise == 1);
  bar_.bottomLine->setFrame({0, FeedActionBar::kHeight - 0.5, width, 0.5});
  bar_.bottomLine->setHidden(true);
  bar_.commmitButton->setEnabled(true);
  contentView()->addSubview(bar_.view);
  auto self = selfAs<FalseRelaNameTableViewCell>();
  for (const auto& button : {bar_.praButton, bar_.commmitButton, bar_.shareButton})
    button->addTarget(self, &FalseRelaNameTableViewCell::btnClickAction, ui::Control::TouchUpInside);

  contentText_ = ui::Label::create({kEdge, kEdge, width - 2 * kEdge, kTextHeight});
  contentText_->setTextColor(CircleMeasure::colour(kTextColour));
  contentText_->setNumberOfLines(0);
  contentText_->setTextAlignment(ui::TextAlignment::Left);
  contentText_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  contentText_->setFont(ui::Font::systemFont(kFontSize));
  contentText_->setText(content);
  contentView()->addSubview(contentText_);

  RelaNameMode pictures;
  pictures.minimgs = minImgs;
  const int count = CircleMeasure::pictureCount(pictures);
  if (count == 0) return;
  photoC_ = PhotoContainer::create();
  photoC_->setPicUrls(minImgs);
  const ui::Size room = PhotoContainer::sizeWithPhotosCount(count);
  photoC_->setFrame({kEdge, kTextBottom, room.width, room.height});
  contentView()->addSubview(photoC_);
  // The row owns the grid and the grid keeps this block, so a strong pointer here would keep both
  // alive.
  auto weak = weakSelf<FalseRelaNameTableViewCell>();
  photoC_->setTileTapped([weak](int tileTag) {
    if (auto cell = weak.lock()) cell->imageTapAction(tileTag);
  });
  ui::Rect frame = bar_.view->frame();
  frame.origin.y = kTextBottom + CircleMeasure::pictureRoom(count);
  bar_.view->setFrame(frame);
}

void FalseRelaNameTableViewCell::btnClickAction(ui::Button& button) {
  const bool visitor = DoctorIdenTool::doctorOrStudent() == kNobodySignedIn;
  if (button.tag() == circleKeys::kPraiseButtonTag) {
    if (visitor) return base::NotificationCenter::defaultCenter().post(circleKeys::kLoginNotification);
    // Each new tap cancels the waiting praise and starts the 0.2 seconds again: taps at 0 and 0.1
    // seconds give one request, at 0.3.
    if (praiseTimer_) praiseTimer_->invalidate();
    // The praise goes to the post tapped, whatever the row shows when it goes.
    auto weak = weakSelf<FalseRelaNameTableViewCell>();
    praiseTimer_ = base::dispatch::after(kPraiseDelay, [weak, id = mode_.id, userid = mode_.userid] {
      auto self = weak.lock();
      if (!self) return;
      self->praiseTimer_.reset();
      self->requestPraiseListConnection(id, userid);
    });
    return;
  }
  // Comment and share test the network before anything else, so a visitor who is offline gets the
  // network message and not the log-in.
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (button.tag() == circleKeys::kCommentButtonTag) {
    if (visitor) return base::NotificationCenter::defaultCenter().post(circleKeys::kLoginNotification);
    if (GoOn_) GoOn_(indexPath_);
  } else if (button.tag() == circleKeys::kShareButtonTag) {
    if (auto delegate = delegate_.lock()) delegate->shareaddMessage(mode_);
  }
}

void FalseRelaNameTableViewCell::requestPraiseListConnection(const std::string& id, const std::string& userid) {
  // The feed rebuilds its rows at once: the answer reaches the feed, not this row.
  PraiseBlock toggle = praise_;
  CircleApi::praise(CircleApi::Feed::Anonymous, id, userid, {}, [toggle, id](const ApiAnswer<bool>& answer) {
    // A refusal calls the same block a second time, which undoes the call made below: two turns
    // leave the post as it was, one leaves it changed.
    if (!answer.isAccepted() && toggle) toggle(id);
  });
  if (toggle) toggle(id);
}

void FalseRelaNameTableViewCell::imageTapAction(int tileTag) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // The viewer is made at the first tap and kept for later ones, also when the row shows another
  // post. It gets mode_.imgs, while the grid was filled from the thumbnails.
  if (!pictures_) pictures_ = std::make_shared<PostPictures>();
  pictures_->open(mode_.imgs, photoC_, tileTag);
}
