#include "References/ReplyClinicGuideViewController.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "References/ReferencesTexts.h"
#include "Tool/BasicFunctions.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

namespace texts = ReferencesTexts::GuideComments;

constexpr double kFooterHeight = 0.00001;
constexpr const char* kAccent = "#0dc3ce";

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

void hideLater(double seconds) {
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}

void showError(const char* text, double seconds) {
  HudHelper::showError(text);
  hideLater(seconds);
}

}  // namespace

void ReplyClinicGuideViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ReplyClinicGuideViewController>();
  auto weak = weakSelf<ReplyClinicGuideViewController>();
  page_ = 1;

  tbComment_ = ui::TableView::create(view()->bounds());
  tbComment_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbComment_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbComment_);

  cover_ = ui::View::create();
  cover_->setBackgroundColor(ui::Color::blackColor());
  cover_->setAlpha(0);
  cover_->setHidden(true);
  auto coverTap = ui::TapGestureRecognizer::create();
  coverTap->addAction([weak](ui::GestureRecognizer&) {
    if (auto screen = weak.lock()) screen->coverAction();
  });
  cover_->addGestureRecognizer(coverTap);
  view()->addSubview(cover_);
  buildBar();

  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(self), ui::Keyboard::kWillChangeFrameNotification, [weak](const base::Notification& note) {
        if (auto screen = weak.lock()) screen->keyboardWillChangeFrame(note.userInfo);
      });

  loadData(true);
  tbComment_->setRefreshHeader(ui::RefreshHeader::create([weak] {
    if (auto screen = weak.lock()) screen->loadData(true);
  }));
  tbComment_->setRefreshFooter(ui::RefreshFooter::create([weak] {
    if (auto screen = weak.lock()) screen->loadData(false);
  }));
}

void ReplyClinicGuideViewController::buildBar() {
  auto self = selfAs<ReplyClinicGuideViewController>();
  auto bar = CommenView::commentView();
  superView_ = bar;
  superView_->setBackgroundColor(ui::Color::whiteColor());
  commentView_ = bar->inputView();
  tfComment_ = bar->tfComment();
  tfComment_->setPlaceholder(texts::kPlaceholder);
  tfComment_->setPlaceholderColor(hex("#999999"));
  tfComment_->setFont(ui::Font::systemFont(14));
  sendButton_ = ui::Button::create(ui::Button::Type::Custom);
  sendButton_->setTitle(std::string(texts::kSend));
  sendButton_->setTitleColor(hex(kAccent));
  sendButton_->titleLabel()->setFont(ui::Font::systemFont(14));
  sendButton_->addTarget(self, &ReplyClinicGuideViewController::commentAction, ui::Control::TouchUpInside);
  superView_->addSubview(sendButton_);
  // Taps on the bar stop there, and never reach the cover.
  superView_->addGestureRecognizer(ui::TapGestureRecognizer::create());
  view()->addSubview(superView_);
}

void ReplyClinicGuideViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!tbComment_) return;
  const ui::Rect bounds = view()->bounds();
  tbComment_->setFrame({0, 0, bounds.width(), std::max(0.0, bounds.height() - kBarHeight)});
  cover_->setFrame(bounds);
  placeBar(keyboardHeight_);
}

void ReplyClinicGuideViewController::placeBar(double keyboardHeight) {
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.width();
  superView_->setFrame({0, bounds.height() - kBarHeight - keyboardHeight, width, kBarHeight});
  commentView_->setFrame({10, 7, width - 80, kBarHeight - 14});
  tfComment_->setFrame({5, 0, width - 90, kBarHeight - 14});
  sendButton_->setFrame({width - 65, 7, 55, kBarHeight - 14});
}

// ---- Loading ----

void ReplyClinicGuideViewController::loadData(bool firstPage) {
  if (!firstPage && loading_) {
    // The load on its way brings its page; this pull waits for none.
    if (auto footer = tbComment_->refreshFooter()) footer->endRefreshing();
    return;
  }
  if (firstPage) page_ = 1;
  const RequestGeneration::Ticket ticket = ticket_.start();
  loading_ = true;
  addLoading();
  auto weak = weakSelf<ReplyClinicGuideViewController>();
  ReferencesApi::commentList(themeid_, page_, [weak, ticket](const ApiAnswer<ReferencesApi::CommentPage>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    screen->removeLoading();
    // A later first page has taken over.
    if (!screen->ticket_.isLatest(ticket)) return;
    screen->loading_ = false;
    screen->received(answer);
  });
}

void ReplyClinicGuideViewController::received(const ApiAnswer<ReferencesApi::CommentPage>& answer) {
  auto footer = tbComment_->refreshFooter();
  if (footer) footer->setHidden(false);
  if (!answer.isAccepted()) {
    endRefreshing();
    // A reply that says nothing of how it went is a refusal like any other.
    return showError(answer.isFailed() ? texts::kLoadFailed : texts::kLoadRefused, kLoadMessageSeconds);
  }
  const ReferencesApi::CommentPage& page = answer.value();
  commentNum_ = page.commentNum;
  if (page_ == 1) arrComment_.clear();
  arrComment_.insert(arrComment_.end(), page.rows.begin(), page.rows.end());
  if (page.rows.empty()) {
    if (page_ != 1) {
      HudHelper::showMessage(texts::kNoMoreRows);
      hideLater(kMessageSeconds);
    }
    if (footer) footer->setHidden(true);
  }
  ++page_;
  tbComment_->reloadData();
  endRefreshing();
}

void ReplyClinicGuideViewController::endRefreshing() {
  if (auto footer = tbComment_->refreshFooter()) footer->endRefreshing();
  if (auto header = tbComment_->refreshHeader()) header->endRefreshing();
}

// ---- The table ----

int ReplyClinicGuideViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(arrComment_.size());
}

std::shared_ptr<ui::TableViewCell> ReplyClinicGuideViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& path) {
  auto weak = weakSelf<ReplyClinicGuideViewController>();
  return CommentCell::rowWithTableView(tableView, arrComment_.at(static_cast<std::size_t>(path.row)),
                                       CommentCell::kGuidePraise,
                                       std::weak_ptr<CommentCellDelegate>(selfAs<ReplyClinicGuideViewController>()),
                                       [weak](const CommentModel& comment, int flag) {
                                         if (auto screen = weak.lock()) screen->rowCalled(comment, flag);
                                       });
}

std::optional<double> ReplyClinicGuideViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& path) {
  return CommentCell::getCellHeightWithCommentModel(arrComment_.at(static_cast<std::size_t>(path.row)));
}

std::optional<double> ReplyClinicGuideViewController::heightForHeaderInSection(ui::TableView&, int) {
  return CommentCell::kCountHeaderHeight;
}

std::optional<double> ReplyClinicGuideViewController::heightForFooterInSection(ui::TableView&, int) {
  return kFooterHeight;
}

std::shared_ptr<ui::View> ReplyClinicGuideViewController::viewForHeaderInSection(ui::TableView&, int) {
  return CommentCell::countHeader(commentNum_);
}

void ReplyClinicGuideViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}

// ---- Calls from the rows ----

void ReplyClinicGuideViewController::rowCalled(const CommentModel& comment, int flag) {
  if (flag == CommentCell::kReplyFlag) {
    // A comment without an id of its own cannot be answered.
    if (const auto target = CommentTarget::toComment(comment)) answer(*target, comment.author().name);
    return;
  }
  countPraise(arrComment_, comment);
  tbComment_->reloadData();
}

void ReplyClinicGuideViewController::commentCell(CommentCell&, const std::string& name, const SubListModel& reply) {
  // A reply that names no comment it belongs to cannot be answered.
  if (const auto target = CommentTarget::toReply(reply)) answer(*target, name);
}

void ReplyClinicGuideViewController::answer(const CommentTarget& target, const std::string& name) {
  target_ = target;
  tfComment_->setText("");
  tfComment_->setPlaceholder(base::text::format(texts::kReplyTo, name.c_str()));
  tfComment_->becomeFirstResponder();
}

// ---- The keyboard and the bar ----

void ReplyClinicGuideViewController::keyboardWillChangeFrame(const base::Value& userInfo) {
  // A notice that does not say where the keyboard goes moves nothing; nor does its leaving.
  const base::Value& end = base::member(userInfo, ui::Keyboard::kFrameEndKey);
  if (!end.is_array() || end.size() != 4 || !tfComment_->isFirstResponder()) return;
  const ui::Rect frame = ui::Keyboard::frameEnd(userInfo);
  if (frame.minY() >= ui::Screen::main().bounds().height()) return;
  keyboardHeight_ = frame.height();
  cover_->setAlpha(0);
  view()->bringSubviewToFront(cover_);
  view()->bringSubviewToFront(superView_);
  auto self = selfAs<ReplyClinicGuideViewController>();
  cover_->setHidden(false);
  ui::View::animate(kKeyboardSeconds, [self] {
    self->superView_->setHidden(false);
    self->cover_->setAlpha(kCoverAlpha);
    self->placeBar(self->keyboardHeight_);
  });
}

void ReplyClinicGuideViewController::coverAction() {
  if (NSStringZV::empty(tfComment_->text())) {
    tfComment_->setPlaceholder(texts::kPlaceholder);
    target_ = CommentTarget::article();
  }
  view()->endEditing(true);
  keyboardHeight_ = 0;
  auto self = selfAs<ReplyClinicGuideViewController>();
  ui::View::animate(
      kKeyboardSeconds,
      [self] {
        self->cover_->setAlpha(0);
        self->placeBar(0);
      },
      [self](bool) { self->cover_->setHidden(true); });
}

// ---- Sending ----

void ReplyClinicGuideViewController::commentAction(ui::Button&) {
  if (sending_) return;
  const std::string text = tfComment_->text();
  if (NSStringZV::empty(text)) return showError(texts::kBlank, kMessageSeconds);
  const std::string userid = DoctorInfo::doctorInfo().pid;
  if (userid == target_.toUserid) return showError(texts::kSelfReply, kMessageSeconds);
  if (textLimitLength(text) > kLongestText) {
    showPromptAlert(texts::kTooLong);
    return;
  }
  sending_ = true;
  sendButton_->setEnabled(false);
  addLoading();
  auto weak = weakSelf<ReplyClinicGuideViewController>();
  ReferencesApi::comment(text, target_.toUserid, userid, target_.pid, themeid_,
                         [weak](const ApiAnswer<std::string>& answer) {
                           if (auto screen = weak.lock()) screen->sent(answer);
                         });
}

void ReplyClinicGuideViewController::sent(const ApiAnswer<std::string>& answer) {
  sending_ = false;
  sendButton_->setEnabled(true);
  removeLoading();
  if (!answer.isAccepted())
    return showError(answer.isFailed() ? texts::kSendFailed : texts::kSendRefused, kMessageSeconds);
  tfComment_->setText("");
  coverAction();
  loadData(true);
}
