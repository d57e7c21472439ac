/*
 * Shows one comment with its author, text, replies and buttons, and works out a row's height
 * without building the row. setCommentModel() fills the labels, then layoutRow() places them by
 * measuring what they hold. getCellHeightWithCommentModel() repeats that sum from the model alone,
 * so a change of spacing in one must be matched in the other. Taps leave through the resume block
 * or the delegate, and a praise goes to the guide or the news service by praise type. Cells are
 * reused, so a praise answer is matched by comment id before it touches the button.
 */
#include "News/CommentCell.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "Account/DoctorInfo.h"
#include "News/NewsApi.h"
#include "News/NewsTexts.h"
#include "References/ReferencesScreens.h"
#include "Tool/HudHelper.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextLayout.h"

namespace {

namespace commentRowTexts = NewsTexts::CommentRow;

constexpr const char* kAvatarPlaceholder = "icon_default";
constexpr double kHeightLimit = 999;
constexpr double kMargin = 16;
constexpr double kAvatarSide = 20;
constexpr double kNameY = 20;
constexpr double kDateY = 21;
constexpr double kTextGap = 7;
// The text starts at 16 + 20 + 8 = 44, so a width of the screen less 56 keeps it at least 12 from
// the right edge.
constexpr double kTextInset = 56;
constexpr double kBlockGap = 10;
constexpr double kReplyGap = 4;
constexpr double kButtonGap = 6;
constexpr double kButtonPadding = 10;
constexpr double kBaseWithoutReplies = 52;
// Six more than without replies, which is the kButtonGap that layoutRow() leaves between the reply
// block and the buttons.
constexpr double kBaseWithReplies = 58;
constexpr double kEntryInset = 10;
constexpr double kEntryNameY = 7;
constexpr double kEntryTextGap = 5;
// Of these 22, 7 lie above the name and 5 between name and text, which leaves 10 below the text.
constexpr double kEntryExtra = 22;
// The reply block is the screen less 60 wide. Text that starts 10 inside it and is at most the
// screen less 84 wide stays 14 from the block's right side.
constexpr double kEntryTextInset = 84;
constexpr double kSubCellExtra = 25;

double screenWidth() { return ui::Screen::main().bounds().width(); }

// As a label of the row measures its text (the measuring of NSStringExtension::heightForString),
// without a label: the list asks for every row's height on each reload.
ui::Size measure(std::string_view text, double fontSize, double width) {
  // An empty text takes no room at all, not the height of a blank line.
  if (text.empty()) return {};
  const ui::Size size = ui::TextLayout::measure(text, ui::Font::systemFont(fontSize), {width, kHeightLimit}, 0,
                                                ui::LineBreakMode::TruncateTail);
  return {std::max(0.0, size.width), std::max(0.0, size.height)};
}

double entryHeight(std::string_view nameLine, std::string_view content, double width = screenWidth()) {
  return measure(nameLine, 15, width).height + kEntryExtra + measure(content, 14, width - kEntryTextInset).height;
}

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

// The reply button's title, "回复（n）", in a buffer of the caller's: a height measures it for
// every row.
using TitleBuffer = std::array<char, 32>;
// The view returned points into `buffer`, which must outlive it. A failed format gives an empty
// title, and one too long is cut to the 31 characters that fit before the terminator.
std::string_view repliesTitle(std::size_t count, TitleBuffer& buffer) {
  const int length = std::snprintf(buffer.data(), buffer.size(), commentRowTexts::kReplies, count);
  return {buffer.data(), std::min(static_cast<std::size_t>(std::max(length, 0)), buffer.size() - 1)};
}

std::string praiseTitle(int count) {
  return count == 0 ? std::string(commentRowTexts::kNoPraise) : base::text::format(commentRowTexts::kPraises, count);
}

std::shared_ptr<ui::Label> label(double fontSize, const char* color) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(fontSize));
  made->setTextColor(hex(color));
  return made;
}

void hideLater(double seconds) {
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}

}  // namespace

// ---- One reply ----

std::shared_ptr<SubCommentView> SubCommentView::create() {
  auto view = std::make_shared<SubCommentView>();
  view->addSubview(view->lbName_);
  view->addSubview(view->lbContent_);
  return view;
}

SubCommentView::SubCommentView() {
  lbName_ = label(15, "#333333");
  lbContent_ = label(14, "#666666");
  lbContent_->setNumberOfLines(0);
  setBackgroundColor(hex("#f8f8f8"));
}

// Frames follow from the measured texts: with a name 18 high the content starts at 7 + 18 + 5 =
// 30. The widths and font sizes must stay those of entryHeight(), or the frames would no longer
// fit the height given to the view.
void SubCommentView::setSubListModel(SubListModel model) {
  subListModel_ = std::move(model);
  lbContent_->setText(subListModel_.content);
  lbName_->setText(subListModel_.nameLine());
  const double width = screenWidth();
  const ui::Size name = measure(lbName_->text(), 15, width);
  lbName_->setFrame({kEntryInset, kEntryNameY, name.width, name.height});
  const ui::Size text = measure(subListModel_.content, 14, width - kEntryTextInset);
  lbContent_->setFrame({kEntryInset, kEntryNameY + name.height + kEntryTextGap, text.width, text.height});
}

double SubCommentView::getHeightWithModel(const SubListModel& model) {
  return entryHeight(model.nameLine(), model.content);
}

// ---- The comment row ----

std::shared_ptr<CommentCell> CommentCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both when no cell waits for reuse and when the waiting one is of another
  // type; either way a new cell is made.
  if (auto cell = std::dynamic_pointer_cast<CommentCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return create();
}

// The button targets need the cell's shared pointer, which does not exist while the constructor
// runs. Cells should therefore be made here, or their buttons do nothing.
std::shared_ptr<CommentCell> CommentCell::create() {
  auto cell = std::make_shared<CommentCell>();
  cell->btnReplay_->addTarget(cell, &CommentCell::replayAction, ui::Control::TouchUpInside);
  cell->btnPrise_->addTarget(cell, &CommentCell::praiseAction, ui::Control::TouchUpInside);
  return cell;
}

CommentCell::CommentCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  mainIcon_ = ui::ImageView::create(ui::Image::named(kAvatarPlaceholder));
  contentView()->addSubview(mainIcon_);
  lbMainName_ = label(15, "#333333");
  lbDate_ = label(12, "#999999");
  lbContext_ = label(14, "#666666");
  lbContext_->setNumberOfLines(0);
  for (const auto& each : {lbMainName_, lbDate_, lbContext_}) contentView()->addSubview(each);
  btnReplay_ = ui::Button::create(ui::Button::Type::Custom);
  btnReplay_->titleLabel()->setFont(ui::Font::systemFont(12));
  btnReplay_->setTitleColor(hex("#0dc3ce"));
  btnPrise_ = ui::Button::create(ui::Button::Type::Custom);
  btnPrise_->titleLabel()->setFont(ui::Font::systemFont(12));
  btnPrise_->setTitleColor(hex("#999999"));
  contentView()->addSubview(btnReplay_);
  contentView()->addSubview(btnPrise_);
}

void CommentCell::setCommentModel(CommentModel model) {
  commentModel_ = std::move(model);
  const SubCommentModel author = commentModel_.author();
  lbMainName_->setText(author.name);
  loader_.setImageWithURL(mainIcon_, author.photo, ui::Image::named(kAvatarPlaceholder));
  lbContext_->setText(commentModel_.content);
  lbDate_->setText(commentModel_.nomaldate);
  btnPrise_->setTitle(praiseTitle(commentModel_.praiseNum));
  // Kept beyond the layout, because subReplayAction() finds the tapped reply by its place in this
  // list.
  arrComment_ = commentModel_.replies();
  TitleBuffer title;
  btnReplay_->setTitle(std::string(repliesTitle(arrComment_.size(), title)));
  // A row shown again for another comment takes praises at once; one still waiting for
  // the answer on its own comment does not.
  btnPrise_->setEnabled(!praising_ || *praising_ != commentModel_.id || !commentModel_.hasId);
  // Must come last, since it measures the label texts and button titles set above.
  layoutRow();
}

// Places everything from the top down, each part starting where the measured one above it ends. It
// can run again on a reused cell, as it sets each frame afresh and replaces the reply block.
void CommentCell::layoutRow() {
  const double width = screenWidth();
  mainIcon_->setFrame({kMargin, kMargin, kAvatarSide, kAvatarSide});
  const double nameX = kMargin + kAvatarSide + 8;
  const ui::Size name = measure(lbMainName_->text(), 15, width);
  lbMainName_->setFrame({nameX, kNameY, name.width, name.height});
  const ui::Size date = measure(lbDate_->text(), 12, width);
  lbDate_->setFrame({width - kMargin - date.width, kDateY, date.width, date.height});
  const ui::Size text = measure(lbContext_->text(), 14, width - kTextInset);
  const double textY = kNameY + name.height + kTextGap;
  lbContext_->setFrame({nameX, textY, text.width, text.height});

  // The block of the comment shown before has to go, or its replies would stay under the new ones.
  if (replies_) {
    replies_->removeFromSuperview();
    replies_.reset();
  }
  double buttonY = textY + text.height + kBlockGap;
  if (!arrComment_.empty()) {
    replies_ = ui::View::create();
    replies_->setBackgroundColor(ui::Color::whiteColor());
    const double blockWidth = width - kMargin - nameX;
    double y = 0;
    // Tags count up in steps, one step for the first reply and two for the second;
    // subReplayAction() turns them back into an index.
    int tag = kReplyTagStep;
    for (const auto& entry : arrComment_) {
      const SubListModel reply = SubListModel::from(entry);
      auto view = SubCommentView::create();
      view->setCommentModel(commentModel_);
      view->setSubListModel(reply);
      const double height = SubCommentView::getHeightWithModel(reply);
      view->setFrame({0, y, blockWidth, height});
      replies_->addSubview(view);
      // The button covers the whole reply and is added after it, so it lies on top and takes the
      // touches.
      auto cover = ui::Button::create(ui::Button::Type::Custom, {0, y, blockWidth, height});
      cover->setTag(tag);
      cover->setAccessibilityLabel(
          base::text::format(NewsTexts::Comments::kReplyTo, SubCommentModel::from(reply.doc).name.c_str()));
      cover->addTarget(selfAs<CommentCell>(), &CommentCell::subReplayAction, ui::Control::TouchUpInside);
      replies_->addSubview(cover);
      // The gap is added after the last reply too, just as the height sum counts one gap for each
      // reply.
      y += height + kReplyGap;
      tag += kReplyTagStep;
    }
    replies_->setFrame({nameX, textY + text.height + kBlockGap, blockWidth, y});
    contentView()->addSubview(replies_);
    buttonY = replies_->frame().maxY() + kButtonGap;
  }
  // The reply button ends at the right margin and the praise button 16 to the left of it. Both use
  // the height of the reply title, so they line up.
  const ui::Size reply = measure(btnReplay_->currentTitle(), 12, width);
  const double replyWidth = reply.width + kButtonPadding;
  const double buttonHeight = reply.height + kButtonPadding;
  btnReplay_->setFrame({width - replyWidth - kMargin, buttonY, replyWidth, buttonHeight});
  const double praiseWidth = measure(btnPrise_->currentTitle(), 12, width).width + kButtonPadding;
  btnPrise_->setFrame({width - 2 * kMargin - praiseWidth - replyWidth, buttonY, praiseWidth, buttonHeight});
}

// Adds the fixed spacing, the author's name, the text, the replies and the button title. It must
// use the widths layoutRow() uses, since a different width can break a text into a different
// number of lines.
float CommentCell::getCellHeightWithCommentModel(const CommentModel& model) {
  const double width = screenWidth();
  // Each reply is read for its two texts alone, where they stand: the rest of it takes no
  // part in a height. Its name line is gathered in one buffer reused row after row.
  thread_local std::string line;
  // Lent to commentText() again and again, so each result is measured before the next call can
  // overwrite it.
  std::string scratch;
  double base = kBaseWithoutReplies;
  std::size_t replies = 0;
  if (model.list.is_array()) {
    for (const auto& entry : model.list) {
      // An entry that is no object adds neither height nor a count to the replies title.
      if (!entry.is_object()) continue;
      ++replies;
      SubListModel::nameLineInto(base::member(entry, "doc"), base::member(entry, "todoc"), line);
      base += entryHeight(line, commentText(entry, "content", scratch), width) + kReplyGap;
    }
  }
  // Added once however many replies there are; their own heights and gaps are already in the sum.
  if (replies > 0) base += kBaseWithReplies - kBaseWithoutReplies;
  const double name = measure(commentText(model.doc, "name", scratch), 15, width).height;
  const double text = measure(model.content, 14, width - kTextInset).height;
  TitleBuffer title;
  return static_cast<float>(base + name + text + measure(repliesTitle(replies, title), 14, width).height);
}

// A reused cell still carries the praise type, block and delegate of its former row, so all of
// them are set on every call.
std::shared_ptr<CommentCell> CommentCell::rowWithTableView(ui::TableView& tableView, const CommentModel& model,
                                                         int praiseType, std::weak_ptr<CommentCellDelegate> delegate,
                                                         ResumeBlock block) {
  auto cell = cellWithTableView(tableView);
  cell->setPraiseType(praiseType);
  cell->setResumeBlock2(std::move(block));
  cell->setSelectionStyle(SelectionStyle::None);
  cell->setCommentModel(model);
  cell->setDelegate(std::move(delegate));
  return cell;
}

std::shared_ptr<ui::View> CommentCell::countHeader(int count) {
  auto header = ui::View::create({0, 0, screenWidth(), kCountHeaderHeight});
  header->setBackgroundColor(hex("#f8f8f8"));
  auto label = ui::Label::create({16, 0, 300, kCountHeaderHeight});
  label->setFont(ui::Font::systemFont(13));
  label->setTextColor(hex("#0dc3ce"));
  label->setBackgroundColor(ui::Color::clearColor());
  header->addSubview(label);
  // Filled through showCount(), so a new header and one updated later word the count alike.
  showCount(*header, count);
  return header;
}

// Finds the label by its type, not by a stored pointer. Each label placed directly in the header
// gets the text, so a second one there would show the count too.
void CommentCell::showCount(ui::View& header, int count) {
  for (const auto& subview : header.subviews())
    if (auto label = std::dynamic_pointer_cast<ui::Label>(subview))
      label->setText(count != 0 ? base::text::format(NewsTexts::Comments::kCountHeader, count)
                                : std::string(NewsTexts::Comments::kNoComments));
}

void CommentCell::replayAction() {
  if (resumeBlock2_) resumeBlock2_(commentModel_, kReplyFlag);
}

void CommentCell::subReplayAction(ui::Button& sender) {
  // Undoes the tagging of layoutRow(): a tag of two steps gives 2 - 1 = 1, the second reply. An
  // untagged sender gives -1 and is turned away below, as is an index past the end of the list.
  const int index = sender.tag() / kReplyTagStep - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= arrComment_.size()) return;
  const SubListModel reply = SubListModel::from(arrComment_[static_cast<std::size_t>(index)]);
  const SubCommentModel replier = SubCommentModel::from(reply.doc);
  if (auto delegate = delegate_.lock()) delegate->commentCell(*this, replier.name, reply);
}

// Sends a praise for the comment shown and handles the answer, which may come after the row has
// been reused or destroyed. What the answer needs is therefore copied into the callback, and the
// cell is held weakly.
void CommentCell::praiseAction(ui::Button& sender) {
  // A comment without an id of its own would praise another one.
  if (!commentModel_.hasId) {
    HudHelper::showError(commentRowTexts::kPraiseFailed);
    return hideLater(kGuideMessageSeconds);
  }
  // Disabled before the request goes out, so a second tap cannot send the praise twice.
  sender.setEnabled(false);
  const int tapped = commentModel_.id;
  // Remembers which comment awaits its answer, so setCommentModel() can keep the button disabled
  // if this comment is shown again meanwhile.
  praising_ = tapped;
  // The block must later hear of the comment that was praised, not of the one the cell shows by
  // then.
  const CommentModel comment = commentModel_;
  auto weak = weakSelf<CommentCell>();
  const int type = praiseType_;
  ApiDone<ApiReply::Code> praised = [weak, comment, type](const ApiAnswer<ApiReply::Code>& answer) {
                           auto self = weak.lock();
                           // Cleared only if it still names this comment; a reused row may have
                           // sent another praise since, whose mark has to stay.
                           if (self && self->praising_ == comment.id) self->praising_.reset();
                           // If the row shows another comment by now, its button is left as
                           // setCommentModel() set it.
                           if (self && self->commentModel_.hasId && self->commentModel_.id == comment.id)
                             self->btnPrise_->setEnabled(true);
                           // Failure is dealt with first, since only an answer that did not fail
                           // has its code read.
                           if (answer.isFailed()) {
                             HudHelper::showError(commentRowTexts::kPraiseFailed);
                             return hideLater(kGuideMessageSeconds);
                           }
                           const ApiReply::Code& code = answer.value();
                           // The two services report success differently: the guides answer 1, the
                           // news 0.
                           const int success = type == kGuidePraise ? 1 : 0;
                           if (code == success) {
                             HudHelper::showSuccess(commentRowTexts::kPraiseDone);
                             hideLater(kPraiseMessageSeconds);
                             // The message above appears even when the cell is gone, but the block
                             // lives in the cell and can be called only while that exists.
                             if (self && self->resumeBlock2_) self->resumeBlock2_(comment, kPraisedFlag);
                             return;
                           }
                           // For a guide, a code other than 1 is reported as praised before; for
                           // news, only -1 is.
                           if (type == kGuidePraise) {
                             HudHelper::showError(commentRowTexts::kPraisedBefore);
                             return hideLater(kGuideMessageSeconds);
                           }
                           if (code == -1) {
                             HudHelper::showError(commentRowTexts::kPraisedBefore);
                             hideLater(kPraiseMessageSeconds);
                           }
                         };
  if (type == kGuidePraise)
    ReferencesScreens::praiseGuideComment(tapped, DoctorInfo::doctorInfo().pid, std::move(praised));
  else
    NewsApi::praiseComment(tapped, DoctorInfo::doctorInfo().pid, std::move(praised));
}

// ---- Rows no screen shows ----

SubCommentCell::SubCommentCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbName_ = label(12, "#333333");
  lbContent_ = label(12, "#666666");
  lbContent_->setNumberOfLines(0);
  contentView()->addSubview(lbName_);
  contentView()->addSubview(lbContent_);
  // Starts at 0 and gets the measured text height in setCommentModel(), so the constraint and the
  // frame agree.
  lbContextHeight_ = ui::LayoutConstraint::create(lbContent_, 0);
}

void SubCommentCell::setCommentModel(const SubListModel& model) {
  lbName_->setText(SubCommentModel::from(model.doc).name);
  lbContent_->setText(model.content);
  const double width = screenWidth();
  const ui::Size name = measure(lbName_->text(), 12, width);
  lbName_->setFrame({kEntryInset, kEntryNameY, name.width, name.height});
  const ui::Size text = measure(model.content, 12, width - kEntryTextInset);
  // The text starts right under the name, without the gap that SubCommentView leaves.
  lbContent_->setFrame({kEntryInset, kEntryNameY + name.height, text.width, text.height});
  lbContextHeight_->setConstant(text.height);
}

// Measures at font size 12 and with the widths of setCommentModel(). Of the fixed 25, 7 lie above
// the name and the other 18 below the text.
double SubCommentCell::getCellHeightWithModel(const SubListModel& model) {
  const double width = screenWidth();
  return measure(SubCommentModel::from(model.doc).name, 12, width).height + kSubCellExtra +
         measure(model.content, 12, width - kEntryTextInset).height;
}

SecondReplyTableViewCell::SecondReplyTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbFormName_ = label(14, "#333333");
  lbContext_ = label(14, "#666666");
  lbLatterName_ = label(14, "#333333");
  lbDate_ = label(12, "#999999");
  for (const auto& each : {lbFormName_, lbContext_, lbLatterName_, lbDate_}) contentView()->addSubview(each);
}
