/*
 * Shows one anonymous post as the header of a table whose rows are its comments, with a bar below
 * for writing. viewDidLoad builds the table, then the bar, and then loads the post; until an
 * accepted reply sets shown_, the table has no rows and an almost flat header. The header and the
 * rows are drawn from model_, so an action changes that record and reloads the table. Praising the
 * post and sending a comment go through btnClickAction and a short timer, and their replies are
 * matched against the post id they were sent for. Server callbacks lock a weak reference and do
 * nothing once the page is gone.
 */
#include "Circle/FalseReDetailViewController.h"

#include <algorithm>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleCommentPages.h"
#include "Circle/CircleCommentSends.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CirclePostShare.h"
#include "Circle/CircleTexts.h"
#include "Circle/FalseDetailCell.h"
#include "Circle/FeedActionBar.h"
#include "Circle/PhotoContainer.h"
#include "Circle/PostPictures.h"
#include "Tool/HudHelper.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SendFate.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextMeasure.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
// Taken off the screen's height to give the table's: a screen 667 high leaves the table 560.
constexpr double kBottomRoom = 107;
constexpr double kEdge = 16;
constexpr double kNameHeight = 30;
constexpr double kNameWidth = 200;
// The gap under the text. With the name's 30 it uses 40 of kHeaderRoom's 75, which leaves 35 for
// the action bar; a change to one of these needs the others checked.
constexpr double kFoldAnchor = 10;
constexpr double kFontSize = 14;
constexpr double kNameFontSize = 16;
constexpr double kTallestText = 999;
// Measured from the screen's right edge to the button's left edge. With a width of 60 the button
// ends 11 short of the edge.
constexpr double kDeleteRight = 71;
constexpr double kDeleteTop = 8;
constexpr double kDeleteWidth = 60;
constexpr double kDeleteHeight = 28;
// Used here as the height of the header while no post is shown. It is tiny rather than zero
// because a grouped table in UIKit takes zero as a request for its default height.
constexpr double kNoFooter = 0.0000001;
constexpr int kNobodySignedIn = 0;
constexpr const char* kDeleteTitle = "     删除";
constexpr const char* kNameGap = "    ";
constexpr const char* kNoPraise = "0";

// Measures with the width and font that the header's text label uses, so the label's frame and
// headerHeight agree. A screen 375 wide gives the text 375 − 32 = 343. Empty text takes no room at
// all.
double textHeight(const std::string& content) {
  if (content.empty()) return 0;
  return ui::TextMeasure::boundingRect(content, {CircleMeasure::screenWidth() - 2 * kEdge, kTallestText},
                                       ui::UsesLineFragmentOrigin | ui::UsesFontLeading, ui::Font::systemFont(kFontSize))
      .height();
}

// CircleMeasure counts the pictures of a RelaNameMode, so the thumbnails are copied into a
// temporary one that carries nothing else.
double pictureHeight(const RelaNameDetailMode& post) {
  RelaNameMode pictures;
  pictures.minimgs = post.minimgs;
  return CircleMeasure::pictureRoom(CircleMeasure::pictureCount(pictures));
}

// "(n)" under a bar icon; "(0)" for a count the server left out.
std::string countText(const std::string& count) {
  return base::text::format(circleTexts::kCountFormat, count.empty() ? "0" : count.c_str());
}

// Praised or no longer, by whether it was.
void turnPraise(bool praised, std::string& isPraise, std::string& count) {
  const long long was = base::integerValue(count);
  isPraise = praised ? "0" : "1";
  count = std::to_string(praised ? std::max(0LL, was - 1) : was + 1);
}
}  // namespace

double FalseReDetailViewController::headerHeight(const RelaNameDetailMode& post) {
  // Must add up to what viewForHeaderInSection lays out. With a text of 34 and pictures of 100 the
  // result is 209: the action bar starts at 30 + 34 + 10 + 100 = 174 and has the last 35.
  return textHeight(post.content) + pictureHeight(post) + kHeaderRoom;
}

void FalseReDetailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The page starts under the navigation bar: the table then ends on the comment bar, and
  // the head's delete button is not covered.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(circleTexts::kDetailTitle);
  initString();
  // The first comments arrive with the post itself, so the paging is prepared for that before a
  // pull can ask it for a page.
  CircleFeed::takeWithPost(paging_);
  const ui::Rect screen = ui::Screen::main().bounds();
  TBTableView_ = ui::TableView::create({0, 0, screen.width(), screen.height() - kBottomRoom},
                                       ui::TableView::Style::Grouped);
  // The page owns the table, so the table gets weak references back; strong ones would keep both
  // alive for good.
  auto self = selfAs<FalseReDetailViewController>();
  TBTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  TBTableView_->setScrollsToTop(true);
  view()->addSubview(TBTableView_);
  observeKeyboard();
  refresh();
  reloadThePicture();
  // Comes last because postAnswered uses the table and the bar without checking that they exist.
  requestConnection();
}

void FalseReDetailViewController::initString() {
  answer_ = {};
  // viewDidLoad calls this before reloadThePicture has made the bar, hence the check.
  if (bar_) bar_->input()->setText({});
}

void FalseReDetailViewController::reloadThePicture() {
  auto self = selfAs<FalseReDetailViewController>();
  bar_ = CircleCommentBar::create(self);
  bar_->input()->setPlaceholder(circleTexts::kCommentPlaceholder);
  view()->addSubview(bar_->view());
  auto weak = weakSelf<FalseReDetailViewController>();
  // The post's id is asked for through a callback because model_ is still empty when the bar is
  // built. The answer is an empty id until the post has arrived, and again once the page is gone.
  CircleCommentSends::watchEdits(CircleApi::Feed::Anonymous, bar_->input(), [weak] {
    auto screen = weak.lock();
    return screen ? screen->model_.id : std::string();
  });
}

void FalseReDetailViewController::observeKeyboard() {
  auto weak = weakSelf<FalseReDetailViewController>();
  auto& center = base::NotificationCenter::defaultCenter();
  // The page itself, held weakly, is the observer. The handlers lock their own weak reference too,
  // so a registration does not keep the page alive.
  center.addObserver(std::weak_ptr<void>(weak.lock()), ui::Keyboard::kWillShowNotification,
                     [weak](const base::Notification& notice) {
                       if (auto screen = weak.lock()) screen->keyboardShow(notice);
                     });
  center.addObserver(std::weak_ptr<void>(weak.lock()), ui::Keyboard::kWillHideNotification,
                     [weak](const base::Notification& notice) {
                       if (auto screen = weak.lock()) screen->keyboardHide(notice);
                     });
}

void FalseReDetailViewController::keyboardShow(const base::Notification& notice) {
  // The keyboard is observed before the bar is built, so bar_ can still be null here.
  if (bar_) bar_->lift(notice);
}

void FalseReDetailViewController::keyboardHide(const base::Notification& notice) {
  if (bar_) bar_->drop(notice);
}

void FalseReDetailViewController::textViewDidChange(ui::TextView& textView) {
  // Only the bar's own input makes the bar fit itself to its text.
  if (bar_ && &textView == bar_->input().get()) bar_->fit();
}

void FalseReDetailViewController::textViewDidBeginEditing(ui::TextView& textView) {
  if (DoctorIdenTool::doctorOrStudent() != kNobodySignedIn) return;
  textView.resignFirstResponder();
  CircleFeed::presentLogin(*this);
}

void FalseReDetailViewController::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView == TBTableView_.get() && bar_) bar_->input()->resignFirstResponder();
}

void FalseReDetailViewController::refresh() {
  auto weak = weakSelf<FalseReDetailViewController>();
  // Shared by both directions: true asks for the first page again, false for the next one. The
  // header and footer belong to the page's own table, so the closure they keep holds the page
  // weakly.
  const auto pull = [weak](bool down) {
    auto screen = weak.lock();
    if (!screen) return;
    CircleFeed::pullComments(*screen->TBTableView_, down, [screen, down] {
      screen->requestcommitList(down);
    });
  };
  TBTableView_->setRefreshHeader(ui::RefreshHeader::create([pull] { pull(true); }));
  TBTableView_->setRefreshFooter(ui::RefreshFooter::create([pull] { pull(false); }));
}

void FalseReDetailViewController::requestConnection() {
  HudHelper::showMessageWaitetoView(view());
  auto weak = weakSelf<FalseReDetailViewController>();
  // Asks with the opening record's id, which is known before anything has loaded and serves for
  // later reloads too.
  CircleApi::dynamicRow(mode_.id, [weak](const ApiAnswer<CircleApi::Detail>& answer) {
    if (auto screen = weak.lock()) screen->postAnswered(answer);
  });
}

void FalseReDetailViewController::postAnswered(const ApiAnswer<CircleApi::Detail>& answer) {
  HudHelper::hideHUDForView(view());
  if (answer.isAccepted()) {
    // Replaces the whole record, comments included, so changes made locally since the last load
    // give way to what the server sent.
    model_ = answer.value().post;
    niMode_ = answer.value().niMode;
    // Must be set before reloadData, because the row count and the header's height are both empty
    // without it. Nothing sets it back, so a later failure cannot blank a page that has loaded.
    shown_ = true;
    // Needs model_ and niMode_ filled in: the kept comment is looked up by the post's id, and an
    // answer is written under the identity just received.
    offerKept();
    removeErrorView(view(), kNetworkErrorTag);
    TBTableView_->setHidden(false);
    bar_->view()->setHidden(false);
    TBTableView_->reloadData();
    return;
  }
  // A failed reload leaves the post already on screen as it is; the placeholder is for a page that
  // never had one.
  if (shown_) return;
  addSubviewWithNoData(view(), kNetworkErrorTag);
  TBTableView_->setHidden(true);
  bar_->view()->setHidden(true);
}

void FalseReDetailViewController::requestcommitList(bool firstPage) {
  // The request is captured by the callback and handed back to the paging, which is how a reply is
  // tied to the pull that asked for it.
  const ListPaging::Request request = firstPage ? paging_.first() : paging_.next();
  auto weak = weakSelf<FalseReDetailViewController>();
  // Before the post has arrived the opening record names the same post.
  const std::string bindId = model_.id.empty() ? mode_.id : model_.id;
  CircleApi::commentPage(mode_.id, bindId, request.page,
                         [weak, request](const ApiAnswer<CircleApi::CommentPage>& answer) {
                           auto screen = weak.lock();
                           // When the paging does not accept the reply for this request, the
                           // comments and the table stay untouched.
                           if (!screen || !screen->paging_.arrived(request)) return;
                           // A refused page adds nothing, but the pull indicator still has to be
                           // stopped.
                           if (!answer.isAccepted()) return CircleFeed::endRefreshing(*screen->TBTableView_);
                           CircleFeed::takeCommentPage(screen->model_, request, answer.value().comments, screen->paging_,
                                                       *screen->TBTableView_, true);
                         });
}

int FalseReDetailViewController::numberOfRowsInSection(ui::TableView&, int) {
  return shown_ ? static_cast<int>(model_.commlist.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FalseReDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
  // A reference into the list is enough here, since the row's setters take copies. The row
  // therefore does not depend on the list staying in place after a reload.
  const CommentSecondModel& comment = model_.commlist.at(static_cast<std::size_t>(path.row));
  auto row = FalseDetailCell::cellWithTableView(table);
  auto weak = weakSelf<FalseReDetailViewController>();
  row->setResumeBlock([weak](const std::string& commentId, const std::string& isPraise) {
    auto screen = weak.lock();
    if (!screen) return;
    // Looks the comment up by id rather than by row, as the list may have changed between the tap
    // and the server's answer. A tap on state "0" with count "3" leaves "1" and "4"; an id no
    // longer in the list changes nothing.
    for (CommentSecondModel& shown : screen->model_.commlist) {
      if (shown.id != commentId) continue;
      // The state the row showed at the tap, turned over.
      turnPraise(base::intValue(isPraise) == 1, shown.is_praise, shown.praisecount);
    }
    screen->TBTableView_->reloadData();
  });
  row->setCommitModel(comment);
  row->setMode(model_);
  row->setIs_praise(comment.is_praise);
  row->showComment();
  return row;
}

std::optional<double> FalseReDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // The cell measures only the text; kRowRoom adds the rest. A text of 20 gives a row of 76.
  return FalseDetailCell::getCellFalseHeight(model_.commlist.at(static_cast<std::size_t>(path.row))) + kRowRoom;
}

std::optional<double> FalseReDetailViewController::heightForHeaderInSection(ui::TableView&, int) {
  return shown_ ? headerHeight(model_) : kNoFooter;
}

std::shared_ptr<ui::View> FalseReDetailViewController::viewForHeaderInSection(ui::TableView&, int) {
  if (!shown_ || model_.nickname.empty()) return nullptr;
  const double width = CircleMeasure::screenWidth();
  auto header = ui::View::create({0, 0, width, headerHeight(model_)});
  header->setBackgroundColor(ui::Color::whiteColor());

  auto name = ui::Label::create({kEdge, 0, kNameWidth, kNameHeight});
  name->setFont(ui::Font::systemFont(kFontSize));
  name->setTextColor(CircleMeasure::colour("#999999"));
  std::string nameLine = model_.nickname;
  nameLine += kNameGap;
  nameLine += model_.createtime;
  ui::AttributedString line(nameLine, {});
  // Attributed ranges count UTF-16 units, not bytes: "张三" is 6 bytes in UTF-8 but 2 units. With
  // the byte length the name's colour and size would run on into the time.
  const std::size_t nameLength = base::text::utf16Length(model_.nickname);
  line.addForegroundColor(0, nameLength, CircleMeasure::colour("#666666"));
  line.addFont(0, nameLength, ui::Font::systemFont(kNameFontSize));
  name->setAttributedText(std::move(line));
  header->addSubview(name);

  // Only the feed that opened the page can delete the post.
  if (deleteSecond_ && !mode_.userid.empty() && DoctorInfo::doctorInfo().pid == mode_.userid) {
    // Reached only for the reader's own post. The author's id is tested for being empty first,
    // since an empty one would equal an empty pid.
    auto remove = ui::Button::create(ui::Button::Type::System);
    remove->setFrame({width - kDeleteRight, kDeleteTop, kDeleteWidth, kDeleteHeight});
    remove->setTitle(kDeleteTitle, ui::Control::Normal);
    remove->setTitleColor(CircleMeasure::colour("#999999"), ui::Control::Normal);
    remove->setBackgroundImage(ui::Image::named(circleKeys::kDeleteMarkerImage), ui::Control::Normal);
    remove->setBackgroundImage(ui::Image::named(circleKeys::kDeleteMarkerHighlightedImage), ui::Control::Highlighted);
    remove->setTag(circleKeys::kOwnPostMarkerTag);
    remove->addTarget(selfAs<FalseReDetailViewController>(), &FalseReDetailViewController::deleteButtonAction,
                      ui::Control::TouchUpInside);
    header->addSubview(remove);
  }

  const double text = textHeight(model_.content);
  auto content = ui::Label::create({kEdge, kNameHeight, width - 2 * kEdge, text});
  content->setNumberOfLines(0);
  content->setLineBreakMode(ui::LineBreakMode::CharWrap);
  content->setFont(ui::Font::systemFont(kFontSize));
  content->setTextColor(CircleMeasure::colour("#333333"));
  content->setText(model_.content);
  header->addSubview(content);

  // The running top edge of whatever comes next: the pictures if there are some, then the action
  // bar.
  double anchor = kNameHeight + text + kFoldAnchor;
  RelaNameMode pictures;
  pictures.minimgs = model_.minimgs;
  // Each reload builds a new header, so the container of the previous one is let go first. A post
  // without pictures then leaves photoC_ null rather than pointing at an old view.
  photoC_.reset();
  if (const int count = CircleMeasure::pictureCount(pictures); count > 0) {
    photoC_ = PhotoContainer::create();
    photoC_->setPicUrls(model_.minimgs);
    const ui::Size room = PhotoContainer::sizeWithPhotosCount(count);
    photoC_->setFrame({kEdge, anchor, room.width, room.height});
    photoC_->setTileTapped([weak = weakSelf<FalseReDetailViewController>()](int tileTag) {
      if (auto screen = weak.lock()) screen->imageTapAction(tileTag);
    });
    header->addSubview(photoC_);
    // Moves on by the same value headerHeight counts, so the bar below the pictures still ends at
    // the header's bottom.
    anchor += pictureHeight(model_);
  }
  FeedActionBar::Bar bar = FeedActionBar::make({0, anchor}, base::intValue(model_.is_praise) == 1);
  bar.praLabel->setText(countText(model_.praiseNum));
  bar.commmitLabel->setText(countText(model_.commentNum));
  auto self = selfAs<FalseReDetailViewController>();
  // One handler serves all three buttons and tells them apart by tag.
  for (const auto& button : {bar.praButton, bar.commmitButton, bar.shareButton})
    button->addTarget(self, &FalseReDetailViewController::btnClickAction, ui::Control::TouchUpInside);
  header->addSubview(bar.view);
  return header;
}

void FalseReDetailViewController::imageTapAction(int tileTag) {
  if (!pictures_) pictures_ = std::make_shared<PostPictures>();
  // The header shows the thumbnails in minimgs, while the viewer is given imgs. The viewer object
  // is made at the first tap and reused afterwards.
  pictures_->open(model_.imgs, photoC_, tileTag);
}

// ---- The buttons ----

void FalseReDetailViewController::btnClickAction(ui::Button& button) {
  const bool visitor = DoctorIdenTool::doctorOrStudent() == kNobodySignedIn;
  switch (button.tag()) {
    case circleKeys::kPraiseButtonTag: {
      // The praise shows at once, without the network test.
      if (visitor) return CircleFeed::presentLogin(*this);
      // Each tap cancels the wait before it, so taps at 0 and 0.15 seconds lead to one run at
      // 0.35. Two quick taps thus count as one praise, not as a praise and its withdrawal.
      if (praiseTimer_) praiseTimer_->invalidate();
      auto weak = weakSelf<FalseReDetailViewController>();
      praiseTimer_ = base::dispatch::after(kActionDelay, [weak] {
        if (auto screen = weak.lock()) screen->todoSomething();
      });
      return;
    }
    case circleKeys::kCommentButtonTag:
      if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
      if (visitor) return CircleFeed::presentLogin(*this);
      return openInput();
    // Sharing is the only button here that a visitor may use without logging in.
    case circleKeys::kShareButtonTag:
      if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
      return shareAction();
    case circleKeys::kSendCommentTag:
      if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
      if (visitor) return CircleFeed::presentLogin(*this);
      return sendComment();
    default:
      return;
  }
}

void FalseReDetailViewController::openInput() {
  // A comment on the post; the text written so far stays.
  isComment_ = false;
  bar_->input()->setPlaceholder(circleTexts::kCommentPlaceholder);
  bar_->input()->becomeFirstResponder();
}

void FalseReDetailViewController::shareAction() {
  if (bar_) bar_->input()->resignFirstResponder();
  CircleFeed::sharePage(selfAs<FalseReDetailViewController>(), model_);
}

void FalseReDetailViewController::todoSomething() {
  praiseTimer_.reset();
  // A post the server gave no id cannot be praised.
  if (!shown_ || !CircleFeed::isServerId(model_.id)) return;
  services::Analytics::shared()->event(circleKeys::kPraiseEvent);
  // The change is shown before the server has answered. The praised state goes in by value, so
  // turnPraise can overwrite is_praise and still work from the old one.
  turnPraise(base::intValue(model_.is_praise) != 0, model_.is_praise, model_.praiseNum);
  TBTableView_->reloadData();
  auto weak = weakSelf<FalseReDetailViewController>();
  const std::string id = model_.id;
  CircleApi::praise(CircleApi::Feed::Anonymous, id, model_.userid, {}, [weak, id](const ApiAnswer<bool>& answer) {
    auto screen = weak.lock();
    // Acts only on a refusal, and only while the page still shows the post that was praised.
    if (!screen || answer.isAccepted() || screen->model_.id != id) return;
    // The server did not take it: the page shows what the server has.
    auto& post = screen->model_;
    turnPraise(base::intValue(post.is_praise) != 0, post.is_praise, post.praiseNum);
    screen->TBTableView_->reloadData();
  });
}

// ---- Writing ----

void FalseReDetailViewController::sendComment() {
  switch (bar_->check(kMessageSeconds)) {
    case CircleCommentBar::Check::Empty:
      // Sending an empty input gives up the prepared answer, so the next text goes to the post
      // itself. Blank or too long text keeps the answer pending, so it can be corrected and sent
      // again.
      isComment_ = false;
      return;
    case CircleCommentBar::Check::Blank:
    case CircleCommentBar::Check::TooLong:
      return;
    case CircleCommentBar::Check::Accepted:
      break;
  }
  // Without the post's reply there is no identity to write under.
  if (!shown_ || niMode_.userid.empty()) return;
  // A copy, which the timer's closure then keeps: tapping another comment during the wait does not
  // change whom this one answers.
  Writer writer = answer_;
  if (isComment_) {
    // An answer is good for one send. Afterwards a comment goes to the post again until another
    // row is tapped.
    isComment_ = false;
  } else {
    // The three empty fields are the addressee's id and name and the comment answered; empty, they
    // mark a comment on the post itself.
    writer = {niMode_.userid, niMode_.nickname, niMode_.photo, {}, {}, {}};
  }
  if (sendTimer_) sendTimer_->invalidate();
  auto weak = weakSelf<FalseReDetailViewController>();
  sendTimer_ = base::dispatch::after(kActionDelay, [weak, writer] {
    if (auto screen = weak.lock()) screen->commentListCommentUserTD(writer);
  });
}

void FalseReDetailViewController::commentListCommentUserTD(const Writer& writer) {
  sendTimer_.reset();
  CircleApi::Comment sent;
  sent.userid = writer.userid;
  sent.touserid = writer.touserid;
  sent.dynamicid = model_.id;
  // The text is read now, at the end of the wait, while the writer was fixed at the tap.
  sent.content = bar_->comment();
  sent.commentid = writer.commentid;
  bar_->input()->resignFirstResponder();
  services::Analytics::shared()->event(circleKeys::kCommentEvent);
  HudHelper::showMessageWaitetoView(view());
  auto weak = weakSelf<FalseReDetailViewController>();
  CircleCommentSends::send(
      CircleApi::Feed::Anonymous, sent, writer.tonickname,
      [weak, writer, sent](std::optional<ApiAnswer<std::string>> answer) {
        auto screen = weak.lock();
        if (!screen) return;
        // Without an answer only the waiting sign goes; the text stays in the input.
        if (!answer) return HudHelper::hideHUDForView(screen->view());
        screen->commentAnswered(writer, sent, *answer);
      },
      // The post's comments hold it from the send before: they show it again.
      [weak, sent] {
        auto screen = weak.lock();
        if (!screen) return;
        HudHelper::hideHUDForView(screen->view());
        if (screen->model_.id != sent.dynamicid) return;
        screen->resetInput();
        // Loads the post again instead of adding a row here, so the comment appears once, as the
        // server lists it.
        screen->requestConnection();
      });
}

void FalseReDetailViewController::commentAnswered(const Writer& writer, const CircleApi::Comment& sent,
                                                  const ApiAnswer<std::string>& answer) {
  HudHelper::hideHUDForView(view());
  // A refusal is told where it was sent; no answer was told already.
  if (sendFateOf(answer) == SendFate::NotTaken) ScreenMessage::showMessage(CircleCommentSends::refusal(answer));
  // A comment accepted for another post than the one now shown must not be added to this list.
  if (!answer.isAccepted() || model_.id != sent.dynamicid) return;
  // The server returns only the new comment's id, so the row is put together from what was sent.
  // The id matters later: a row without a server id can be neither answered nor deleted.
  CommentSecondModel made;
  made.id = answer.value();
  // The text that went out, whatever the input holds now.
  made.content = sent.content;
  made.user.userid = writer.userid;
  made.user.nickname = writer.nickname;
  made.user.photo = writer.photo;
  made.touser.userid = writer.touserid;
  made.touser.nickname = writer.tonickname;
  made.praisecount = kNoPraise;
  made.is_praise = kNoPraise;
  model_.commlist.push_back(std::move(made));
  // Keeps the bar's number in step with the new row: "4" becomes "5", shown as "(5)".
  model_.commentNum = std::to_string(base::integerValue(model_.commentNum) + 1);
  resetInput();
  TBTableView_->reloadData();
}

void FalseReDetailViewController::offerKept() {
  // Text already in the input wins over a kept comment; a reload must not overwrite what is being
  // written.
  if (!bar_->input()->text().empty()) return;
  auto weak = weakSelf<FalseReDetailViewController>();
  const std::string dynamicId = model_.id;
  CircleCommentSends::offerIn(
      CircleApi::Feed::Anonymous, dynamicId, bar_,
      [weak, dynamicId](const CircleCommentSends::Offer&) {
        auto screen = weak.lock();
        // The offer is good only while the page exists and still shows the post it was looked up
        // for.
        return screen && screen->model_.id == dynamicId;
      },
      [weak](const CircleCommentSends::Offer& offer) {
        auto screen = weak.lock();
        // No addressee means the kept text was a comment on the post, which needs no further
        // setup. Otherwise the answer is prepared again as if its row had been tapped, but without
        // raising the keyboard.
        if (!screen || offer.touserid.empty()) return;
        const NiMode& self = screen->niMode_;
        screen->answer_ = {self.userid, self.nickname, self.photo, offer.touserid, offer.toName, offer.commentid};
        screen->isComment_ = true;
        screen->bar_->input()->setPlaceholder(
            base::text::format(circleTexts::kReplyPlaceholderFormat, offer.toName.c_str()));
      });
}

void FalseReDetailViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  if (bar_) CircleCommentSends::leftEmpty(CircleApi::Feed::Anonymous, model_.id, bar_->input()->text());
}

void FalseReDetailViewController::resetInput() {
  // Clears the text and the prepared answer together. Unlike initString this needs the bar to
  // exist; it is called only after a send, when it does.
  initString();
  bar_->input()->setPlaceholder(circleTexts::kCommentPlaceholder);
  bar_->reset();
}

// ---- The rows ----

void FalseReDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Done before the checks, so the row does not stay highlighted when one of them returns early.
  table.deselectRowAtIndexPath(path, true);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return CircleFeed::presentLogin(*this);
  const auto at = static_cast<std::size_t>(path.row);
  if (at >= model_.commlist.size()) return;
  // A copy, so the values used below do not depend on the list.
  const CommentSecondModel comment = model_.commlist[at];
  // A comment the server gave no id cannot be answered or deleted.
  if (!CircleFeed::isServerId(comment.id)) return;
  // Own comments are recognised by the identity the post's reply gave, not by the account. An
  // empty identity is ruled out first, or it would match a comment without an author id.
  if (!niMode_.userid.empty() && comment.user.userid == niMode_.userid) {
    auto alert =
        ui::AlertView::create("", circleTexts::kDeleteCommentPrompt, {}, circleTexts::kCancel, {circleTexts::kDelete});
    auto weak = weakSelf<FalseReDetailViewController>();
    // The alert keeps only the id, because the comments can be reloaded while it is open.
    const std::string id = comment.id;
    alert->setClickedButtonBlock([weak, id](int buttonIndex) {
      // Index 1 is the delete button, the one after cancel.
      if (auto screen = weak.lock(); screen && buttonIndex == 1) screen->deleteComment(id);
    });
    alert->show();
    return;
  }
  // Prepares the answer, but nothing is sent yet: sendComment picks this up when isComment_ is
  // set. Tapping another comment replaces it, while text already typed stays.
  answer_ = {niMode_.userid, niMode_.nickname, niMode_.photo, comment.user.userid, comment.user.nickname, comment.id};
  isComment_ = true;
  bar_->input()->setPlaceholder(
      base::text::format(circleTexts::kReplyPlaceholderFormat, comment.user.nickname.c_str()));
  bar_->input()->becomeFirstResponder();
}

void FalseReDetailViewController::deleteComment(const std::string& commentId) {
  // The anonymous feed reloads when the circle shows again, whatever the answer.
  BoolEstance::sharedInstance()->setIsNiDelete(true);
  auto weak = weakSelf<FalseReDetailViewController>();
  CircleApi::commentDel(commentId, [weak, commentId](const ApiAnswer<bool>& answer) {
    auto screen = weak.lock();
    // Unlike a praise, the row goes only after the server has accepted, and the table is reloaded
    // only if the comment was still in the list.
    if (screen && answer.isAccepted() && CircleFeed::removeComment(screen->model_, commentId))
      screen->TBTableView_->reloadData();
  });
}

// ---- Deleting the post ----

void FalseReDetailViewController::deleteButtonAction(ui::Button&) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  auto alert =
      ui::AlertView::create("", circleTexts::kDeletePostPrompt, {}, circleTexts::kCancel, {circleTexts::kDelete});
  auto weak = weakSelf<FalseReDetailViewController>();
  alert->setClickedButtonBlock([weak](int buttonIndex) {
    // The lock also holds the page through the callback, as popping it may release the last other
    // reference.
    auto screen = weak.lock();
    if (!screen || buttonIndex != 1) return;
    // The page sends no delete request of its own; it hands the opening record to the feed's block
    // and then closes. The block runs before the pop, while the page is still in place.
    if (screen->deleteSecond_) screen->deleteSecond_(screen->mode_);
    if (auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(true);
  });
  alert->show();
}
