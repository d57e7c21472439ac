/*
 * Runs a paged list of comments on one theme, with a one-line bar that answers the theme itself, a
 * comment or a reply. Loading goes from loadData through the paging state to received, which
 * updates rows and count together. A tap on a row sets the addressee in answer; commentAction
 * takes it with the text through KeptSends, and sent or the release callback frees the bar again.
 * Text left from an earlier send returns to the bar through offerKept. The table and the bar's
 * views must exist before startLoading, and callbacks hold the screen weakly, so late answers to a
 * closed screen do nothing.
 */
#include "News/CommentListController.h"

#include "Account/DoctorInfo.h"
#include "News/CommentSends.h"
#include "News/NewsApi.h"
#include "News/NewsTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/KeptSends.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

namespace commentsTexts = NewsTexts::Comments;

// Just above zero, so the section ends with practically no gap under its last row.
constexpr double kFooterHeight = 0.00001;

// The delayed call captures nothing of the screen, so the message still goes away when the screen
// has closed meanwhile.
void hideLater(double seconds) {
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}

void showError(const std::string& text, double seconds) {
  HudHelper::showError(text);
  hideLater(seconds);
}

}  // namespace

// Reads the pid once: the send key, the lookup and the request of this screen all use that value
// for as long as it lives. Nothing is loaded here; that waits for startLoading.
void CommentListController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  if (kind_.title) setTitle(kind_.title);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  pid_ = DoctorInfo::doctorInfo().pid;
  auto self = selfAs<CommentListController>();
  tbComment_ = ui::TableView::create(view()->bounds());
  tbComment_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbComment_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbComment_);
}

// The cover starts hidden and fully transparent, and only takes the tap that lowers the bar. It
// lies over the views added so far, so a bar that must stay reachable has to be added after it.
void CommentListController::addCover() {
  cover_ = ui::View::create();
  cover_->setBackgroundColor(ui::Color::blackColor());
  cover_->setAlpha(0);
  cover_->setHidden(true);
  auto coverTap = ui::TapGestureRecognizer::create();
  auto weak = weakSelf<CommentListController>();
  // A strong pointer here would make a cycle: the screen holds the cover, the cover its
  // recognizer, and the recognizer this action.
  coverTap->addAction([weak](ui::GestureRecognizer&) {
    if (auto screen = weak.lock()) screen->lowerBar();
  });
  cover_->addGestureRecognizer(coverTap);
  view()->addSubview(cover_);
}

void CommentListController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  // During a send the bar's text belongs to that send, whose outcome decides what is kept, so
  // leaving then reports nothing. The field may also not have been made yet.
  if (tfComment_ && !sending_) KeptSends::leftEmpty(sendKey(), tfComment_->text());
}

// Board, theme and doctor together make the key, so equal ids on two boards do not share a text:
// theme "12" on Guides gives "comments.bar", "guides" and "12" joined by line breaks, plus the
// pid. Changing these words would cut off texts already kept under the old key.
std::string CommentListController::sendKey() const {
  const char* board = kind_.board == CommentBoard::Guides ? "guides" : "articles";
  return KeptSends::keyOf(std::string("comments.bar\n") + board + "\n" + themeid(), pid_);
}

KeptSends::Lookup CommentListController::lookup() const {
  return CommentSends::barLookup(kind_.board, themeid(), pid_);
}

// The offer comes through a callback, so the state of the bar is checked when it arrives and not
// when it is asked for.
void CommentListController::offerKept() {
  auto weak = weakSelf<CommentListController>();
  KeptSends::offer(sendKey(), lookup(), [weak](std::optional<KeptSends::Offer> offer) {
    auto screen = weak.lock();
    // What he wrote meanwhile stands.
    if (!offer || !screen || !screen->tfComment_->text().empty() || screen->sending_) return;
    screen->tfComment_->setText(offer->text);
    // These field names are the ones commentAction stores with the send; the two places must
    // change together, or a restored reply loses its addressee.
    screen->target_ =
        CommentTarget{base::stringMember(offer->fields, "toUserid"), base::stringMember(offer->fields, "pid")};
    screen->targetName_ = base::stringMember(offer->fields, "name");
    // An empty name leaves the placeholder as it stands.
    if (!screen->targetName_.empty())
      screen->tfComment_->setPlaceholder(base::text::format(commentsTexts::kReplyTo, screen->targetName_.c_str()));
    if (offer->mayBeSent) ScreenMessage::showMessage(commentsTexts::kMayBePublished);
  });
}

// The edit watch is set before the kept text is offered. The first load starts before the header
// and footer exist, which is why received and endRefreshing check both for null.
void CommentListController::startLoading() {
  auto weak = weakSelf<CommentListController>();
  // His own deleting of the bar's text is his; what the screen sets there is not.
  KeptSends::watchEdits(tfComment_, [weak] {
    auto screen = weak.lock();
    return screen ? screen->sendKey() : std::string();
  });
  offerKept();
  loadData(true);
  tbComment_->setRefreshHeader(ui::RefreshHeader::create([weak] {
    if (auto screen = weak.lock()) screen->loadData(true);
  }));
  tbComment_->setRefreshFooter(ui::RefreshFooter::create([weak] {
    if (auto screen = weak.lock()) screen->loadData(false);
  }));
}

// For a bar 320 by 44, the box runs from 10 to 250, the field inside it is 230 wide with 5 left on
// either side, and the button runs from 255 to 310; all are 30 high. A frame no wider than 90 or
// no higher than 14 would leave no room for the field.
void CommentListController::placeBar(const ui::Rect& frame) {
  const double width = frame.width();
  const double height = frame.height();
  superView_->setFrame(frame);
  commentView_->setFrame({10, 7, width - 80, height - 14});
  tfComment_->setFrame({5, 0, width - 90, height - 14});
  sendButton_->setFrame({width - 65, 7, 55, height - 14});
}

// Returns false so that a check such as maySend can show its reason and refuse in one statement.
bool CommentListController::refuse(const std::string& text) {
  showError(text, kMessageSeconds);
  return false;
}

// ---- Loading ----

void CommentListController::loadData(bool firstPage) {
  if (!firstPage && paging_.isLoading()) {
    // The load on its way brings its page; this pull waits for none.
    if (auto footer = tbComment_->refreshFooter()) footer->endRefreshing();
    return;
  }
  // A first page starts even while another load is running; the paging then tells the overtaken
  // answer from the current one by its request.
  const ListPaging::Request request = firstPage ? paging_.first() : paging_.next();
  addLoading();
  auto weak = weakSelf<CommentListController>();
  NewsApi::commentList(kind_.board, themeid(), request.page,
                       [weak, request](const ApiAnswer<CommentPage>& answer) {
                         auto screen = weak.lock();
                         if (!screen) return;
                         // Comes before the test for an overtaken answer, since each request added
                         // its own loading sign and must take it down even when its page is
                         // dropped.
                         screen->removeLoading();
                         // A later first page has taken over.
                         if (!screen->paging_.arrived(request)) return;
                         screen->received(request, answer);
                       });
}

void CommentListController::received(const ListPaging::Request& request, const ApiAnswer<CommentPage>& answer) {
  auto footer = tbComment_->refreshFooter();
  // An earlier empty page may have hidden the footer. It is shown again on any answer, a failure
  // included, so that the next page can still be pulled.
  if (footer) footer->setHidden(false);
  if (!answer.isAccepted()) {
    endRefreshing();
    // Rows, count and paging stay as they were, so a failed reload leaves the list readable.
    return showError(answer.isFailed() ? kind_.loadFailed : kind_.loadRefused, kind_.loadMessageSeconds);
  }
  const CommentPage& page = answer.value();
  const int countBefore = commentCount_;
  if (page.commentNum) commentCount_ = *page.commentNum;
  // Must be read before takeById changes the array. With 10 rows shown and 10 new ones arriving on
  // page two, showRows gets 10 and 20; for a replacing page it gets 0 and the new size.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : arrComment_.size();
  // The counter moves past an empty page too.
  paging_.takeById(request, arrComment_, page.rows, !page.rows.empty(),
                   [](const CommentModel& comment) { return comment.id; });
  if (page.rows.empty()) {
    // An empty first page gets no message, only the header with its count.
    if (request.page != ListPaging::kFirstPage) {
      HudHelper::showMessage(commentsTexts::kNoMoreRows);
      hideLater(kMessageSeconds);
    }
    if (footer) footer->setHidden(true);
  }
  // The count over the rows follows the page in place.
  if (commentCount_ != countBefore)
    if (auto header = tbComment_->headerViewForSection(0)) CommentCell::showCount(*header, commentCount_);
  ListPaging::showRows(*tbComment_, 0, kept, arrComment_.size());
  endRefreshing();
}

void CommentListController::endRefreshing() {
  if (auto footer = tbComment_->refreshFooter()) footer->endRefreshing();
  if (auto header = tbComment_->refreshHeader()) header->endRefreshing();
}

// ---- The table ----

int CommentListController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(arrComment_.size());
}

std::shared_ptr<ui::TableViewCell> CommentListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& path) {
  auto weak = weakSelf<CommentListController>();
  // The row index is checked by at, which throws when the table asks beyond the array, so the
  // table has to be told of each change in the number of rows.
  return CommentCell::rowWithTableView(tableView, arrComment_.at(static_cast<std::size_t>(path.row)), kind_.praiseType,
                                       std::weak_ptr<CommentCellDelegate>(selfAs<CommentListController>()),
                                       [weak](const CommentModel& comment, int flag) {
                                         if (auto screen = weak.lock()) screen->rowCalled(comment, flag);
                                       });
}

std::optional<double> CommentListController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return CommentCell::getCellHeightWithCommentModel(arrComment_.at(static_cast<std::size_t>(path.row)));
}

std::optional<double> CommentListController::heightForHeaderInSection(ui::TableView&, int) {
  return CommentCell::kCountHeaderHeight;
}

std::optional<double> CommentListController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> CommentListController::viewForHeaderInSection(ui::TableView&, int) {
  return CommentCell::countHeader(commentCount_);
}

void CommentListController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}

// ---- Calls from the rows ----

void CommentListController::rowCalled(const CommentModel& comment, int flag) {
  // Any flag other than the reply flag is taken as praise: the model is updated first, then the
  // table is drawn from it.
  if (flag == CommentCell::kReplyFlag) return answer(CommentTarget::toComment(comment), comment.author().name);
  countPraise(arrComment_, comment);
  tbComment_->reloadData();
}

void CommentListController::commentCell(CommentCell&, const std::string& name, const SubListModel& reply) {
  answer(CommentTarget::toReply(reply), name);
}

void CommentListController::answer(std::optional<CommentTarget> target, const std::string& name) {
  // A row without a usable id gives no target. Where the kind allows it the bar opens all the
  // same, but commentAction then refuses to send.
  if (!target && !kind_.answersWithoutId) return;
  target_ = std::move(target);
  targetName_ = name;
  // Words typed for the previous addressee are dropped, so they cannot go out to the new one.
  tfComment_->setText("");
  tfComment_->setPlaceholder(base::text::format(commentsTexts::kReplyTo, name.c_str()));
  tfComment_->becomeFirstResponder();
}

// Addresses the bar to the article again, but only when the field is blank; a half-written reply
// keeps its addressee. The article is a real target that can be sent to, unlike an empty target_.
void CommentListController::resetTargetIfBlank() {
  if (!NSStringZV::empty(tfComment_->text())) return;
  tfComment_->setPlaceholder(commentsTexts::kPlaceholder);
  target_ = CommentTarget::article();
  targetName_.clear();
}

// ---- Sending ----

void CommentListController::commentAction(ui::Button&) {
  // One send at a time: the flag is set only after the checks below pass, so a refused text leaves
  // the bar usable, and it falls in sent or in the last callback.
  if (sending_) return;
  // Without the id of the comment it answers, a reply would go out as a comment.
  if (!target_) {
    refuse(kind_.sendRefused);
    return;
  }
  // Sent as the blank rule trims it: a pasted line break or space after the words goes nowhere;
  // a free text, its characters go as typed.
  const std::string text = base::text::trimmingBlank(tfComment_->text());
  if (!maySend(text, *target_)) return;
  sending_ = true;
  sendButton_->setEnabled(false);
  if (kind_.loadingWhileSending) addLoading();
  auto weak = weakSelf<CommentListController>();
  static constexpr KeptSends::Words kWords{commentsTexts::kNotMarkedFull, commentsTexts::kNotMarked,
                                           commentsTexts::kNotMarkedNotNow, commentsTexts::kFateUnknown,
                                           commentsTexts::kAskAgain, commentsTexts::kCancel,
                                           commentsTexts::kSendAgain};
  // Copied, since a tap on another row can change target_ while the send is still under way.
  const CommentTarget target = *target_;
  base::Value fields{{"toUserid", target.toUserid}, {"pid", target.pid}, {"name", targetName_}};
  KeptSends::sendRequest<std::string>(
      sendKey(), text, std::move(fields), kWords,
      [board = kind_.board, text, target, pid = pid_, theme = themeid()](ApiDone<std::string> done) {
        NewsApi::comment(board, text, target.toUserid, pid, target.pid, theme, std::nullopt, std::move(done));
      },
      [weak](const ApiAnswer<std::string>& answer) {
        if (auto screen = weak.lock()) screen->sent(answer);
      },
      [weak] {
        // Frees the bar when the send ends without an answer for sent; text and addressee stay for
        // another try.
        auto screen = weak.lock();
        if (!screen) return;
        screen->sending_ = false;
        screen->sendButton_->setEnabled(true);
        if (screen->kind_.loadingWhileSending) screen->removeLoading();
      },
      lookup());
}

// A refused or unanswered send leaves text and addressee in place. An accepted one empties the
// field before lowering the bar, because resetTargetIfBlank lets go of the addressee only when the
// field is blank, then reloads from the first page to bring fresh rows and count.
void CommentListController::sent(const ApiAnswer<std::string>& answer) {
  sending_ = false;
  sendButton_->setEnabled(true);
  if (kind_.loadingWhileSending) removeLoading();
  if (!answer.isAccepted()) {
    // No answer was told that its fate is unknown; a refusal in the service's own words.
    if (sendFateOf(answer) != SendFate::Unknown) refuse(answer.wordsOr(kind_.sendRefused));
    return;
  }
  tfComment_->setText("");
  lowerBar();
  loadData(true);
}
