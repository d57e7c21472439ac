/*
 * Builds the panel in which a comment is typed and keeps its counter, length and heights in step
 * with the text. The constraints serve as stored numbers: setHeights and the owning screen change
 * their constants, place turns the panel's height and bottom into a frame, and layoutSubviews
 * reads the other two to set the children. A change of text goes through textChanged, which cuts
 * the text, returns to the resting heights or grows the panel. Panels must come from create, since
 * the children and constraints exist only after build.
 */
#include "News/CommentComposer.h"

#include "News/NewsTexts.h"
#include "Tool/NSStringExtension.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/TextView.h"

namespace {

namespace commentsTexts = NewsTexts::Comments;

constexpr double kInset = 10;
constexpr double kBoxTop = 8;
// Room around the text view: 8 above the frame, 10 inside it, then 6 and a button row of 26 make
// 50, which leaves 2 below the buttons.
constexpr double kPanelExtra = 52;
constexpr double kBoxExtra = 10;
constexpr double kMeasureExtra = 15;
constexpr double kSmallest = 25;
constexpr double kLargest = 75;
constexpr double kHeightLimit = 999;
constexpr double kButtonWidth = 70;
constexpr double kButtonHeight = 26;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

std::shared_ptr<ui::Button> sendButton(const char* title) {
  auto button = ui::Button::create(ui::Button::Type::Custom);
  button->setTitle(std::string(title));
  button->setTitleColor(hex("#0dc3ce"));
  button->titleLabel()->setFont(ui::Font::systemFont(13));
  return button;
}

}  // namespace

std::shared_ptr<CommentComposer> CommentComposer::create() {
  auto composer = std::make_shared<CommentComposer>();
  // build uses selfAs, which needs the shared pointer that make_shared has just finished, so this
  // call cannot move into the constructor.
  composer->build();
  return composer;
}

CommentComposer::CommentComposer() = default;

void CommentComposer::build() {
  setBackgroundColor(ui::Color::whiteColor());
  setBorderWidth(1);
  setBorderColor(hex("#b8b8b8"));
  setClipsToBounds(true);
  nonameCommentView_ = ui::View::create();
  nonameCommentView_->setCornerRadius(5);
  nonameCommentView_->setBorderWidth(1);
  nonameCommentView_->setBorderColor(hex("#cccccc"));
  nonameCommentView_->setClipsToBounds(true);
  addSubview(nonameCommentView_);
  tvComment_ = ui::TextView::create();
  tvComment_->setFont(ui::Font::systemFont(14));
  tvComment_->setTextAlignment(ui::TextAlignment::Justified);
  nonameCommentView_->addSubview(tvComment_);
  lbWords_ = ui::Label::create();
  lbWords_->setFont(ui::Font::systemFont(12));
  lbWords_->setTextColor(hex("#999999"));
  addSubview(lbWords_);
  btnRealName_ = sendButton(commentsTexts::kRealName);
  btnNameNone_ = sendButton(commentsTexts::kAnonymous);
  btnNameNone_->setTag(kAnonymousTag);
  addSubview(btnRealName_);
  addSubview(btnNameNone_);
  showCount(0);
  auto self = selfAs<ui::View>();
  nonameViewHeight_ = ui::LayoutConstraint::create(self, kPanelHeight);
  nonameCommentViewHeight_ = ui::LayoutConstraint::create(self, kBoxHeight);
  tvCommentHeight_ = ui::LayoutConstraint::create(self, kInputHeight);
  bottom_ = ui::LayoutConstraint::create(self, -kPanelHeight);
}

// A free text: trimmed by the blank rule, its characters as typed.
std::string CommentComposer::comment() const { return base::text::trimmingBlank(tvComment_->text()); }

int CommentComposer::levelOf(const ui::Button& sender) {
  return sender.tag() == kAnonymousTag ? kAnonymousLevel : kRealNameLevel;
}

void CommentComposer::showCount(std::size_t length) {
  lbWords_->setText(base::text::format(commentsTexts::kCounter, length));
}

void CommentComposer::textChanged() {
  const std::string text = tvComment_->text();
  const std::size_t length = base::text::utf16Length(text);
  showCount(length);
  if (length > kLongestText) {
    // Cut at the last whole character, so a pasted emoji never splits in two.
    tvComment_->setText(base::text::truncatedToUtf16Length(text, kLongestText));
    showCount(kLongestText);
    return;
  }
  if (NSStringZV::empty(text)) return restHeights(true);
  const double width = ui::Screen::main().bounds().width() - 2 * kInset;
  const double measured =
      NSStringExtension::heightForString(text, {width, kHeightLimit}, ui::Font::systemFont(14)).size.height;
  const double w = measured + kMeasureExtra;
  // A measured height of 34 gives w = 49, so the panel becomes 101, the frame 59 and the text view
  // 49. From a measured 60 on, w reaches 75 and the heights set last stay.
  if (w <= kSmallest || w >= kLargest) return;
  auto self = selfAs<CommentComposer>();
  ui::View::animate(kGrowSeconds, [self, w] { self->setHeights(w + kPanelExtra, w + kBoxExtra, w); });
}

void CommentComposer::restHeights(bool animated) {
  auto self = selfAs<CommentComposer>();
  if (!animated) return setHeights(kPanelHeight, kBoxHeight, kInputHeight);
  ui::View::animate(kGrowSeconds, [self] { self->setHeights(kPanelHeight, kBoxHeight, kInputHeight); });
}

// The constants come first because place and layoutSubviews read them. layoutIfNeeded then lays
// the children out at once, so inside an animation block they move together with the panel.
void CommentComposer::setHeights(double panel, double box, double input) {
  tvCommentHeight_->setConstant(input);
  nonameCommentViewHeight_->setConstant(box);
  nonameViewHeight_->setConstant(panel);
  if (auto parent = superview()) {
    place(parent->bounds());
  }
  layoutIfNeeded();
}

void CommentComposer::setSendEnabled(bool enabled) {
  btnRealName_->setEnabled(enabled);
  btnNameNone_->setEnabled(enabled);
}

void CommentComposer::place(const ui::Rect& bounds) {
  const double height = nonameViewHeight_->constant();
  // At rest the bottom is -82 and the height 82, so in a view 568 high the top is 568 + 82 - 82 =
  // 568, just below the edge. Over a keyboard of 216 it is 568 - 216 - 82 = 270.
  setFrame({0, bounds.height() - bottom_->constant() - height, bounds.width(), height});
  setNeedsLayout();
}

void CommentComposer::layoutSubviews() {
  ui::View::layoutSubviews();
  const double width = bounds().width();
  const double box = nonameCommentViewHeight_->constant();
  nonameCommentView_->setFrame({kInset, kBoxTop, width - 2 * kInset, box});
  // Centres the text view in its frame: (35 - 25) / 2 = 5 at rest, and still 5 when grown, because
  // the frame stays 10 higher than the text.
  tvComment_->setFrame({0, (box - tvCommentHeight_->constant()) / 2, width - 2 * kInset, tvCommentHeight_->constant()});
  const double rowY = kBoxTop + box + 6;
  lbWords_->setFrame({kInset, rowY, 80, kButtonHeight});
  btnNameNone_->setFrame({width - kInset - kButtonWidth, rowY, kButtonWidth, kButtonHeight});
  btnRealName_->setFrame({width - 2 * (kInset + kButtonWidth), rowY, kButtonWidth, kButtonHeight});
}
