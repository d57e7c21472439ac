/*
 * Shows one comment of an anonymous post, with the writer's photo and nickname, the text, and a
 * praise button with its count. The row works from commitModel_, which must hold the comment
 * before showComment fills the views; layoutSubviews then places them and measures the text from
 * the same model. A praise tap combines that comment with the post id in mode_ and sends the
 * request. An accepted answer is reported through resumeBlock_, and the row's own views are not
 * changed by it.
 */
#include "Circle/FalseDetailCell.h"

#include "Account/DoctorIdenTool.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextMeasure.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr double kFontSize = 14;
constexpr double kEdge = 10;
constexpr double kPhotoSide = 36;
// Photo edge, photo and one more edge: 10 + 36 + 10 = 56.
constexpr double kNameX = 56;
constexpr double kNameHeight = 20;
constexpr double kTextY = 36;
constexpr double kPraiseSide = 16;
constexpr double kCountWidth = 34;
constexpr double kTallestText = 999;
constexpr const char* kNameColour = "#666666";
constexpr const char* kTextColour = "#333333";
constexpr int kNobodySignedIn = 0;
}  // namespace

std::shared_ptr<FalseDetailCell> FalseDetailCell::cellWithTableView(ui::TableView& table) {
  auto cell = std::dynamic_pointer_cast<FalseDetailCell>(table.dequeueReusableCell(kIdentifier));
  if (cell) return cell;
  cell = std::make_shared<FalseDetailCell>();
  // Runs after make_shared because build calls shared_from_this, which works only once a
  // shared_ptr owns the cell; in the constructor it would fail.
  cell->build();
  return cell;
}

FalseDetailCell::FalseDetailCell() : ui::TableViewCell(Style::Default, kIdentifier) {}

void FalseDetailCell::build() {
  headImage_ = ui::ImageView::create(ui::Image::named(circleKeys::kPhotoPlaceholder));
  contentView()->addSubview(headImage_);
  nameButton_ = ui::Button::create(ui::Button::Type::Custom);
  nameButton_->setTitleColor(CircleMeasure::colour(kNameColour), ui::Control::Normal);
  nameButton_->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
  contentView()->addSubview(nameButton_);
  contentLabel_ = ui::Label::create();
  contentLabel_->setFont(ui::Font::systemFont(kFontSize));
  contentLabel_->setTextColor(CircleMeasure::colour(kTextColour));
  contentLabel_->setNumberOfLines(0);
  contentView()->addSubview(contentLabel_);
  praiseBtn_ = ui::Button::create(ui::Button::Type::Custom);
  praiseBtn_->setAccessibilityLabel(circleTexts::kPraiseLabel);
  // The cell owns the button and the button owns the action, so a strong pointer captured here
  // would form a cycle and the cell would never be freed.
  std::weak_ptr<FalseDetailCell> weak = std::dynamic_pointer_cast<FalseDetailCell>(shared_from_this());
  praiseBtn_->addAction(
      [weak](ui::Control&) {
        if (auto self = weak.lock()) self->praiseButtonAction();
      },
      ui::Control::TouchUpInside);
  contentView()->addSubview(praiseBtn_);
  praiselabel_ = ui::Label::create();
  praiselabel_->setFont(ui::Font::systemFont(kFontSize));
  praiselabel_->setTextColor(CircleMeasure::colour(kNameColour));
  contentView()->addSubview(praiselabel_);
}

void FalseDetailCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = CircleMeasure::screenWidth();
  headImage_->setFrame({kEdge, kEdge, kPhotoSide, kPhotoSide});
  nameButton_->setFrame({kNameX, kEdge, width - kTextInset, kNameHeight});
  contentLabel_->setFrame({kNameX, kTextY, width - kTextInset, getCellFalseHeight(commitModel_)});
  praiselabel_->setFrame({width - kEdge - kCountWidth, kEdge, kCountWidth, kNameHeight});
  // The button sits directly left of the count: at width 375 the count starts at 331 and the
  // button at 315. The 2 points centre its 16 in the 20-point name line.
  praiseBtn_->setFrame({width - kEdge - kCountWidth - kPraiseSide, kEdge + 2, kPraiseSide, kPraiseSide});
}

void FalseDetailCell::showComment() {
  const CommentSecondModel& comment = commitModel_;
  nameButton_->setTitle(comment.user.nickname, ui::Control::Normal);
  headLoader_.setImageWithURL(headImage_, comment.user.photo, ui::Image::named(circleKeys::kPhotoPlaceholder),
                              {kPhotoSide, kPhotoSide});
  std::string text = comment.content;
  // A comment that answers another person is recognised by that person's id, not the nickname. For
  // nickname "Li" and content "Thanks" the label shows the reply word followed by "Li:Thanks".
  if (!comment.touser.userid.empty()) {
    text = circleTexts::kReplyWord;
    text += comment.touser.nickname;
    text += ":";
    text += comment.content;
  }
  contentLabel_->setText(text);
  praiselabel_->setText(base::text::format(circleTexts::kCountFormat, comment.praisecount.c_str()));
  // The flag arrives as text and is parsed; a value other than 1 shows the unpraised image.
  const bool praised = base::intValue(comment.is_praise) == 1;
  praiseBtn_->setBackgroundImage(
      ui::Image::named(praised ? circleKeys::kCommentPraisedImage : circleKeys::kCommentPraiseImage),
      ui::Control::Normal);
  // The label's height depends on the comment, so a reused row needs a new layout pass or it would
  // keep the frame measured for the previous text.
  setNeedsLayout();
}

double FalseDetailCell::getCellFalseHeight(const CommentSecondModel& comment) {
  // An empty comment takes no height and is not measured.
  if (comment.content.empty()) return 0;
  return ui::TextMeasure::boundingRect(comment.content, {CircleMeasure::screenWidth() - kTextInset, kTallestText},
                                       ui::UsesLineFragmentOrigin | ui::UsesFontLeading,
                                       ui::Font::systemFont(kFontSize))
      .height();
}

// Checks run in order: already selected, network, sign-in, then the ids. The analytics event comes
// before them, so it counts taps and not praises sent.
void FalseDetailCell::praiseButtonAction() {
  services::Analytics::shared()->event(circleKeys::kPraiseEvent);
  if (praiseBtn_->isSelected()) return;
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    // The tap ends with the login notification; nothing here repeats the praise after signing in.
    base::NotificationCenter::defaultCenter().post(circleKeys::kLoginNotification);
    return;
  }
  // A comment or post the server gave no id cannot be praised.
  if (!CircleFeed::isServerId(commitModel_.id) || !CircleFeed::isServerId(mode_.id)) return;
  // The answer counts for the comment shown at the tap, even when the row shows another by then.
  const std::string commentId = commitModel_.id;
  const std::string state = is_praise_;
  // The block is copied along with the id and state, so the answer handler does not touch the cell
  // and can run after the row is reused or destroyed.
  ResumeBlock resume = resumeBlock_;
  CircleApi::praise(CircleApi::Feed::Anonymous, mode_.id, commitModel_.user.userid, commentId,
                    [resume, commentId, state](const ApiAnswer<bool>& answer) {
                      // A refused or failed request ends silently, and so does an accepted one
                      // when no block was set.
                      if (answer.isAccepted() && resume) resume(commentId, state);
                    });
}
