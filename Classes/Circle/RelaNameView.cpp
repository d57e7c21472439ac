/*
 * Shows a paged feed of posts in a grouped table whose section 0 is the row of interest and whose
 * section n draws dataArray_[n - 1]. The first load starts when the view enters a window, from the
 * kept copy or the service, and the pulls ask for page 1 or a later one. Answers pass through
 * paging_, which drops outdated ones, then takePosts merges them and the table is redrawn. Rows
 * send their taps back through blocks and the delegate; changes to a post go through postWithId,
 * which also drops its stored height. One comment bar serves all rows, its target held in userID_,
 * toUserID_, dynamicid_ and commitID_.
 */
#include "Circle/RelaNameView.h"

#include <algorithm>
#include <limits>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleCommentSends.h"
#include "Circle/CircleFeedCache.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CirclePostParts.h"
#include "Circle/CircleTexts.h"
#include "Circle/InterestedCell.h"
#include "Circle/InterestedViewController.h"
#include "Circle/RelaNameTableCell.h"
#include "Contacts/ContactsScreens.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/BasicFunctions.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SendFate.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;
using Feed = CircleApi::Feed;

namespace {
// Practically no height, yet not zero: the answer for the header of each section.
constexpr double kNoHeader = 1e-10;
constexpr double kSectionGap = 20;
constexpr double kNoGap = 1e-8;
// Stands in for the measured text height when a post has no content.
constexpr double kEmptyTextHeight = 27;
constexpr double kFoldRoom = 10;
constexpr double kListedGap = 19;
constexpr double kUnlistedGap = 10;
constexpr double kMoreComments = 20;
// Used twice: rowHeight adds the line under the table above this count, and commentAnswered keeps
// a post's comment list from growing past it. It has to agree with
// RelaNameTableCell::kManyComments, which is the same limit counted from six.
constexpr int kShownComments = 5;
constexpr double kFixedParts = 114;
// Sent as a post id when no post is known yet, in place of an empty text.
constexpr const char* kNoPost = "0";
constexpr const char* kCompleteProfile = "1";
constexpr int kNobodySignedIn = 0;
constexpr const char* kFriendFlag = "1";
constexpr const char* kStrangerFlag = "0";
}  // namespace

// Two steps, because build hands out shared and weak pointers to the view, and these exist only
// once make_shared has finished.
std::shared_ptr<RelaNameView> RelaNameView::create(ui::Rect frame) {
  auto view = std::make_shared<RelaNameView>(frame);
  view->build();
  return view;
}

RelaNameView::RelaNameView(ui::Rect frame) : ui::View(frame) {}

void RelaNameView::build() {
  const ui::Rect screen = ui::Screen::main().bounds();
  setBackgroundColor(ui::Color::whiteColor());
  // Sized from the screen and not from the frame given to create.
  YTableView_ = ui::TableView::create({0, 0, screen.width(), screen.height() - CircleFeed::kTabBarRoom},
                                      ui::TableView::Style::Grouped);
  YTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  YTableView_->setScrollsToTop(true);
  auto self = selfAs<RelaNameView>();
  // The view owns the table, so the table gets weak pointers back; strong ones would keep both
  // alive for good.
  YTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  YTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  addSubview(YTableView_);
  banner_ = CircleFeed::makeBanner(*this, circleKeys::kRealNameMoreImage);
  banner_.button->addAction(
      [weak = std::weak_ptr<RelaNameView>(self)](ui::Control&) {
        if (auto view = weak.lock()) view->moreNottificationAction();
      },
      ui::Control::TouchUpInside);
  // Removes the row of a post reported as deleted. A feed without that post leaves its table
  // alone, and the stored height goes together with the row.
  CircleFeed::whenDeleted(self, [weak = std::weak_ptr<RelaNameView>(self)](const std::string& id) {
    auto view = weak.lock();
    if (!view || std::erase_if(view->dataArray_, [&](const RelaNameMode& row) { return row.id == id; }) == 0) return;
    view->heights_.erase(id);
    view->YTableView_->reloadData();
  });
  refresh();
}

// Runs the first load once, at the first entry into a window; being taken out of one, or moved
// later, does nothing. What firstLoad reads, such as isSelf_, isSendMessage_ and pid_, must
// therefore be set before the view is added to a window.
void RelaNameView::didMoveToWindow() {
  if (built_ || !window()) return;
  built_ = true;
  firstLoad();
}

void RelaNameView::firstLoad() {
  paging_.clear();
  dataArray_.clear();
  heights_.clear();
  // Called for its alert alone: the load goes on offline too, so that readResoure can still show
  // the kept copy.
  isConnectionAvailable();
  if (isSelf_) return requestMySelfViewConnection();
  if (isSendMessage_) return requestConnection();
  readResoure();
}

void RelaNameView::refresh() {
  auto weak = weakSelf<RelaNameView>();
  YTableView_->setRefreshHeader(ui::RefreshHeader::create([weak] {
    if (auto view = weak.lock()) view->pullDown();
  }));
  YTableView_->setRefreshFooter(ui::RefreshFooter::create([weak] {
    if (auto view = weak.lock()) view->pullUp();
  }));
}

// The old rows stay in place until the answer arrives, since only paging_ is cleared here. The
// pulls choose between the two lists by isSelfOne_, while firstLoad chooses by isSelf_.
void RelaNameView::pullDown() {
  if (!CircleFeed::isReachable()) {
    CircleFeed::showNoNetwork();
    // No request goes out on this path, so no answer would end the header's refreshing.
    if (auto header = YTableView_->refreshHeader()) header->endRefreshing();
    return;
  }
  paging_.clear();
  if (isSelfOne_) return requestMySelfViewConnection();
  requestConnection();
}

void RelaNameView::pullUp() {
  if (!CircleFeed::isReachable()) {
    CircleFeed::showNoNetwork();
    if (auto footer = YTableView_->refreshFooter()) footer->endRefreshing();
    return;
  }
  if (!dataArray_.empty()) oldID_ = dataArray_.front().id;
  // Makes both requests leave out the full overlay, as the rows already there stay readable while
  // a further page loads.
  isRefshControl_ = true;
  if (isSelfOne_) return requestMySelfViewConnection();
  // The public list pages by page alone.
  oldID_.clear();
  requestConnection();
}

void RelaNameView::showOverlay() {
  if (isAction_)
    HudHelper::showMessageWaitetoView(nullptr);
  else if (!isRefshControl_)
    overlay_.add(*this);
}

// Takes the value isAction_ had when the request was sent. The member may have changed since, and
// the wrong one of the two indicators would then be taken down.
void RelaNameView::hideOverlay(bool action) {
  if (action)
    HudHelper::hideHUDForView(nullptr);
  else
    overlay_.remove();
}

// Each answer that paging_ accepts has to end here. If isRefshing_ stayed true, later pages and
// refshViewInforMation would be turned away.
void RelaNameView::endRequest() {
  isRefshing_ = false;
  CircleFeed::endRefreshing(*YTableView_);
}

void RelaNameView::requestConnection() {
  // One request at a time: a later page waits for the pending one; page 1 replaces it.
  if (isRefshing_ && paging_.nextPage() != ListPaging::kFirstPage) {
    // This pull sends nothing, so its footer is let go at once; isRefshing_ stays true for the
    // request still under way.
    if (auto footer = YTableView_->refreshFooter()) footer->endRefreshing();
    return;
  }
  if (oldID_.empty()) oldID_ = kNoPost;
  isRefshing_ = true;
  // Kept for the answer, so that hideOverlay removes the same indicator that showOverlay puts up
  // now.
  const bool action = isAction_;
  showOverlay();
  // The ticket travels with the answer, and listAnswered compares it with what paging_ awaits by
  // then.
  const ListPaging::Request request = paging_.ask();
  auto weak = weakSelf<RelaNameView>();
  CircleApi::dynamicList(Feed::RealName, request.page, oldID_,
                         [weak, request, action](const ApiAnswer<CircleApi::FeedPage>& answer) {
                           if (auto view = weak.lock()) view->listAnswered(request, action, answer);
                         });
}

// Asks for the posts of pid_. The same one-request rule as in requestConnection holds, and both
// share isRefshing_ and paging_, so a request for one list also holds back later pages of the
// other.
void RelaNameView::requestMySelfViewConnection() {
  if (isRefshing_ && paging_.nextPage() != ListPaging::kFirstPage) {
    if (auto footer = YTableView_->refreshFooter()) footer->endRefreshing();
    return;
  }
  isRefshing_ = true;
  if (isSelf_ && !isRefshControl_) overlay_.add(*this);
  const ListPaging::Request request = paging_.ask();
  auto weak = weakSelf<RelaNameView>();
  CircleApi::myDynamic(Feed::RealName, pid_, request.page, {},
                       [weak, request](const ApiAnswer<CircleApi::FeedPage>& answer) {
                         if (auto view = weak.lock()) view->ownAnswered(request, answer);
                       });
}

// Takes over the counters only; the banner is redrawn by reqNewInforMationViewNewNotification.
void RelaNameView::copyCounts(const messageMode& message) {
  sunread_ = message.sunread;
  snew_ = message.snew;
  nunread_ = message.nunread;
  nnew_ = message.nnew;
  is_doctor_ = message.is_doctor;
}

// placeholder_ is both the view and the sign that it is up, so repeated calls neither stack a
// second one nor remove it twice.
void RelaNameView::showPosts(bool hasPosts) {
  if (hasPosts && placeholder_) {
    placeholder_->removeFromSuperview();
    placeholder_.reset();
  }
  if (!hasPosts && !placeholder_) placeholder_ = CircleFeed::makeErrorView(selfAs<ui::View>());
}

void RelaNameView::listAnswered(const ListPaging::Request& request, bool action,
                                const ApiAnswer<CircleApi::FeedPage>& answer) {
  // An outdated answer leaves without endRequest: the overlay and isRefshing_ belong to the newer
  // request by now.
  if (!paging_.arrived(request)) return;
  hideOverlay(action);
  // The rows stay as they were, and without a call of took the page is not counted as read.
  if (answer.isFailed()) return endRequest();
  // A refusal still lets the delegate and the row of interest update, unlike a failed request,
  // after which asking again at once would make little sense.
  if (answer.isRefused()) {
    endRequest();
    if (auto delegate = delegate_.lock()) delegate->loadingNewInforMation({});
    return reqNewInforMationViewInterestingList(oldID_);
  }
  const CircleApi::FeedPage& page = answer.value();
  // Only a page that brings posts replaces the offline copy.
  if (!page.posts.empty()) CircleFeed::writeCache(circleKeys::kRealNameCacheFile, page.reply);
  if (auto footer = YTableView_->refreshFooter()) footer->setHidden(false);
  copyCounts(page.message);
  // An accepted answer without a list: the counters above are taken over, the rows are left alone.
  if (page.noList) {
    endRequest();
    ScreenMessage::showMessage(circleTexts::kListLoaded);
    return;
  }
  // Counted before takePosts changes dataArray_. With 20 posts shown and 10 new ones on page 2,
  // showSections below gets 1, 20 and 30, the 1 allowing for section 0; for page 1 it gets 0 as
  // the kept count, since all rows are new.
  const std::size_t kept = request.page == ListPaging::kFirstPage ? 0 : dataArray_.size();
  const std::size_t brought = takePosts(page.posts, request.page == ListPaging::kFirstPage);
  if (brought > 0 && !dataArray_.empty()) {
    // Set before the request for the row of interest further down, which sends relaOldID_ as the
    // post to count from.
    relaOldID_ = dataArray_.front().id;
    if (FirstID_) FirstID_(relaOldID_, is_doctor_);
  }
  // Neither a post nor a suggested doctor is there, so the placeholder goes up and the answer ends
  // here, without took and without a request for the row of interest.
  if (dataArray_.empty() && usermode_.userid.empty()) {
    showPosts(false);
    YTableView_->reloadData();
    return endRequest();
  }
  showPosts(!dataArray_.empty());
  if (brought == 0) {
    // The hidden header comes back through refshViewInforMation.
    if (auto header = YTableView_->refreshHeader()) header->setHidden(true);
    CircleFeed::showEndOfList();
  }
  paging_.took(request, brought > 0);
  ListPaging::showSections(*YTableView_, 1, kept, dataArray_.size());
  endRequest();
  if (auto delegate = delegate_.lock()) delegate->loadingNewInforMation({});
  reqNewInforMationViewInterestingList(oldID_);
}

// Unlike listAnswered, this writes no offline copy, asks for no row of interest, and treats a
// failure, a refusal and a missing list alike: the rows stay and nothing is said.
void RelaNameView::ownAnswered(const ListPaging::Request& request, const ApiAnswer<CircleApi::FeedPage>& answer) {
  if (!paging_.arrived(request)) return;
  overlay_.remove();
  if (auto footer = YTableView_->refreshFooter()) footer->setHidden(false);
  if (!answer.isAccepted() || answer.value().noList) return endRequest();
  // Read before takePosts, as in listAnswered, because the merge changes the size.
  const std::size_t kept = request.page == ListPaging::kFirstPage ? 0 : dataArray_.size();
  const std::size_t brought = takePosts(answer.value().posts, request.page == ListPaging::kFirstPage);
  if (!dataArray_.empty()) {
    if (brought == 0) {
      if (auto header = YTableView_->refreshHeader()) header->setHidden(true);
      // The footer was shown again at the top of this method; the end of the list hides it until
      // the next answer.
      if (auto footer = YTableView_->refreshFooter()) footer->setHidden(true);
      CircleFeed::showEndOfList();
    }
    paging_.took(request, brought > 0);
  }
  showPosts(!dataArray_.empty());
  ListPaging::showSections(*YTableView_, 1, kept, dataArray_.size());
  endRequest();
}

// Shows the kept copy first, then has page 1 from the service replace it. Without a copy, or after
// a post was sent, it goes straight to the service.
void RelaNameView::readResoure() {
  auto flags = BoolEstance::sharedInstance();
  const std::optional<base::Value> kept = CircleFeed::readCache(circleKeys::kRealNameCacheFile);
  if (!kept) {
    oldID_.clear();
    return requestConnection();
  }
  // The flag makes the kept copy be skipped once and is then taken back, so the next call may use
  // the copy again.
  if (flags->isSend()) {
    oldID_.clear();
    requestConnection();
    flags->setIsSend(false);
    return;
  }
  // Also a one-time skip: the kept posts are not drawn on this call, but the request below still
  // goes out.
  if (isCashGroup_) {
    isCashGroup_ = false;
  } else {
    const CircleApi::FeedPage page = CircleApi::feedPageFrom(*kept);
    is_doctor_ = page.message.is_doctor;
    takePosts(page.posts, false);
    if (!page.posts.empty()) {
      // Overrides the kept value: rows drawn from the copy treat the profile as complete until
      // copyCounts brings the current state.
      is_doctor_ = kCompleteProfile;
      YTableView_->reloadData();
    }
  }
  if (CircleFeed::isReachable()) {
    // Kept posts do not count as a page read, so the request asks for page 1. Offline, the kept
    // rows simply stay.
    paging_.clear();
    requestConnection();
  }
}

// Reloads through the header rather than by a direct request, so that it looks like a pull of the
// user. The header is shown first because the end of the list may have hidden it. While a request
// runs, the call does nothing.
void RelaNameView::refshViewInforMation() {
  if (isRefshing_) return;
  if (auto header = YTableView_->refreshHeader()) {
    header->setHidden(false);
    header->beginRefreshing();
  }
}

void RelaNameView::reqNewInforMationViewNewNotification(const messageMode& counters) {
  notification_ = counters;
  sunread_ = counters.sunread;
  snew_ = counters.snew;
  nunread_ = counters.nunread;
  nnew_ = counters.nnew;
  is_doctor_ = counters.is_doctor;
  CircleFeed::updateBanner(banner_, sunread_, isSelf_, *YTableView_);
}

// The flag is set only when a delegate is there to open the notices.
void RelaNameView::moreNottificationAction() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  BoolEstance::sharedInstance()->setIsSNot(true);
  delegate->goNottificationCenterViewController(circleKeys::kRealNameNotices);
}

// Fetches the unread state and the doctor suggested in section 0. On success only section 0 is
// reloaded if the table's section count still fits the data, such as 13 for 12 posts; otherwise
// the whole table is.
void RelaNameView::reqNewInforMationViewInterestingList(const std::string& anonymousNewest) {
  interestingAnonymousNewest_ = anonymousNewest;
  if (relaOldID_.empty()) relaOldID_ = kNoPost;
  // Several paths call this in quick succession; the ticket lets only the answer to the latest
  // call change the row.
  const RequestGeneration::Ticket ticket = interestRequests_.start();
  auto weak = weakSelf<RelaNameView>();
  CircleApi::dynamicNew(relaOldID_, anonymousNewest, [weak, ticket](const ApiAnswer<CircleApi::Unread>& answer) {
    auto view = weak.lock();
    if (!view || !view->interestRequests_.isLatest(ticket)) return;
    if (!answer.isAccepted()) {
      view->isNUll_ = true;
      return;
    }
    auto& defaults = base::UserDefaults::standard();
    // An answer without a message removes the stored value, so that an earlier one does not live
    // on in the defaults.
    if (answer.value().hasMessage)
      defaults.setObject(answer.value().message.is_doctor, circleKeys::kIsDoctorDefault);
    else
      defaults.removeObjectForKey(circleKeys::kIsDoctorDefault);
    defaults.synchronize();
    view->usermode_ = answer.value().user;
    // isNUll_ decides the cell, the height and the footer of section 0, so it has to change
    // together with usermode_.
    view->isNUll_ = view->usermode_.userid.empty();
    // Only the row of interest changed: the posts under it keep their rows.
    if (view->YTableView_->numberOfSections() == static_cast<int>(view->dataArray_.size()) + 1)
      view->YTableView_->reloadSections({0}, ui::TableView::RowAnimation::None);
    else
      view->YTableView_->reloadData();
  });
}

void RelaNameView::hiddenFooterTableView() {
  if (auto footer = YTableView_->refreshFooter()) footer->setHidden(true);
}

bool RelaNameView::isConnectionAvailable() {
  if (CircleFeed::isReachable()) return true;
  showKnownAlert(circleTexts::kOffline);
  return false;
}

// The row is not removed here: once the service accepts, tellDeleted announces the id, and the
// handler set up in build takes the row out. The answer's block holds a copy of the id and not the
// view, so the news goes out even if this view is gone by then.
void RelaNameView::deleteUserInforDynamicID(const std::string& dynamicId, const RelaNameMode& post) {
  const std::string id = post.id;
  CircleApi::dynamicDel(dynamicId, [id](const ApiAnswer<bool>& answer) {
    if (!answer.isAccepted()) return CircleFeed::showDeleteFailed(answer);
    CircleFeed::tellDeleted(id);
  });
}

// Must add up to what the cell draws. A folded text with six comments gives 84.00001 + 10 + 19 +
// 20 + 114 = 247.00001, plus the inline table and the media; a post with no text, praise or
// comments gives 27 + 10 + 114 = 151 plus the same two parts.
double RelaNameView::rowHeight(const RelaNameMode& post) {
  const double text = RelaNameTableCell::getContentTextHeight(post);
  double height = RelaNameTableCell::getCellHeight(post);
  height += post.content.empty() ? kEmptyTextHeight : text;
  // A folded text measures just above kFoldHeight, so folded and unfolded long texts both get the
  // room for their button.
  if (text > RelaNameTableCell::kFoldHeight) height += kFoldRoom;
  height += CircleMeasure::mediaHeight(post);
  height += !post.praiselist.empty() || !post.commlist.empty() ? kListedGap : kUnlistedGap;
  // Goes by the post's total and not by commlist, which may hold just the latest comments.
  if (base::intValue(post.commentNum) > kShownComments) height += kMoreComments;
  return height + kFixedParts;
}

// Section 0 is counted even when it shows nothing, so the step from section to post index is
// always minus one.
int RelaNameView::numberOfSections(ui::TableView&) { return static_cast<int>(dataArray_.size()) + 1; }

std::shared_ptr<ui::TableViewCell> RelaNameView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == 0) {
    // Without a suggestion, or among one person's own posts, section 0 still needs a cell: a plain
    // one, given no height by heightForRowAtIndexPath.
    if (!isSelf_ && !isNUll_) return interestedRow(table);
    auto cell = table.dequeueReusableCell("cell");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Value1, "cell");
    return cell;
  }
  const long index = path.section - 1;
  return postRow(table, dataArray_.at(static_cast<std::size_t>(index)), index);
}

std::shared_ptr<ui::TableViewCell> RelaNameView::interestedRow(ui::TableView& table) {
  auto cell = InterestedCell::cellWithTableView(table);
  cell->setModel(usermode_);
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  // The table keeps the cell and the view keeps the table, so the blocks hold the view weakly to
  // avoid a cycle.
  auto weak = weakSelf<RelaNameView>();
  cell->setSender([weak](int) {
    auto view = weak.lock();
    if (!view) return;
    auto list = AllocDeallocViewController::create<InterestedViewController>();
    list->setType(circleKeys::kInterestedType);
    view->pushOnVc(list);
  });
  cell->setAddSender([weak](const std::string& userid, const std::string&) {
    auto view = weak.lock();
    auto vc = view ? view->vc_.lock() : nullptr;
    // The event is counted only if askFriend reports that it went ahead.
    if (vc && CircleFeed::askFriend(*vc, userid)) services::Analytics::shared()->event(circleKeys::kAddFriendEvent);
  });
  cell->setToUserInfo([weak](const std::string& userid, const std::string& friendFlag) {
    auto view = weak.lock();
    if (!view) return;
    // Tested here because openCard itself does not ask whether anybody is signed in.
    if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return view->presentLogin();
    view->openCard(userid, friendFlag);
  });
  cell->setGoLogin([weak](int) {
    if (auto view = weak.lock()) view->presentLogin();
  });
  return cell;
}

std::shared_ptr<ui::TableViewCell> RelaNameView::postRow(ui::TableView& table, const RelaNameMode& post,
                                                        long index) {
  // The cell may come from another post, so model, index, delegate and every block are set anew
  // before it is drawn.
  auto cell = RelaNameTableCell::cellWithTableView(table);
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  cell->setDelegate(std::weak_ptr<relaNameTableCellDelegate>(selfAs<RelaNameView>()));
  cell->setModel(post);
  cell->setIs_doctor(is_doctor_);
  cell->setIndexPath(index);
  auto weak = weakSelf<RelaNameView>();
  cell->setShare([weak](const RelaNameMode& shared) {
    if (auto view = weak.lock()) view->pushOnVc(CirclePost::linkCardPage(shared.share));
  });
  cell->setResumeBlock([weak](long long userid, const std::string& friendFlag) {
    if (auto view = weak.lock()) view->openCard(std::to_string(userid), friendFlag);
  });
  cell->setTouser([weak](const std::string& userid, const std::string& friendFlag) {
    if (auto view = weak.lock()) view->openCard(userid, friendFlag);
  });
  // The block keeps the id, not the index or a reference: by the time of the tap, posts may have
  // been added, removed or moved in memory.
  const std::string id = post.id;
  cell->setScanAllBlock([weak, id](bool isShow) {
    auto view = weak.lock();
    if (!view) return;
    // postWithId also drops the stored height; without that, the reload would give the unfolded
    // text its folded height.
    if (RelaNameMode* shown = view->postWithId(id)) shown->isShow = isShow;
    view->YTableView_->reloadData();
  });
  cell->setGologinView([weak] {
    if (auto view = weak.lock()) view->presentLogin();
  });
  // Nickname and job with two spaces between them, such as "Li  Surgeon"; with no job the spaces
  // remain.
  std::string nameLine = post.nickname;
  nameLine += "  ";
  nameLine += post.user.job;
  cell->setUpCountomCell(post, post.nickname, nameLine, post.userid);
  return cell;
}

// Measures each post once and then answers from heights_, so whoever changes a post must drop its
// entry, as postWithId does.
std::optional<double> RelaNameView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == 0) return isSelf_ || isNUll_ ? 0.0 : InterestedCell::kHeight;
  const RelaNameMode& post = dataArray_.at(static_cast<std::size_t>(path.section - 1));
  // Posts without an id would all share one entry, so they are measured every time.
  if (post.id.empty()) return rowHeight(post);
  // try_emplace reports true only for a new entry, which holds 0.0 until it is measured on the
  // next line.
  auto [kept, measure] = heights_.try_emplace(post.id, 0.0);
  if (measure) kept->second = rowHeight(post);
  return kept->second;
}

void RelaNameView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // With three posts, section 3 is the last valid one and opens dataArray_[2]; the test guards
  // against a tap on a row the data no longer has.
  if (path.section == 0 || static_cast<std::size_t>(path.section) > dataArray_.size()) return;
  if (auto delegate = delegate_.lock())
    delegate->goDeatilViewControllerForRelaNameDetailView(dataArray_[static_cast<std::size_t>(path.section - 1)]);
}

std::optional<double> RelaNameView::heightForHeaderInSection(ui::TableView&, int) { return kNoHeader; }

// An empty section 0 gets no visible gap either, so the first post starts at the top.
std::optional<double> RelaNameView::heightForFooterInSection(ui::TableView&, int section) {
  if (section == 0 && (isSelf_ || isNUll_)) return kNoGap;
  return kSectionGap;
}

void RelaNameView::scrollViewWillBeginDragging(ui::ScrollView&) {
  base::NotificationCenter::defaultCenter().post(circleKeys::kScrollNotification);
}

void RelaNameView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
  base::NotificationCenter::defaultCenter().post(circleKeys::kScrollEndNotification);
}

// A fling of the table puts the bar away. Its text stays in the hidden input, and other scroll
// views are ignored.
void RelaNameView::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != YTableView_.get() || !bar_) return;
  bar_->view()->setHidden(true);
  bar_->input()->resignFirstResponder();
  // The row's bar is left: a comment he deleted there himself goes.
  CircleCommentSends::leftEmpty(Feed::RealName, dynamicid_, bar_->input()->text());
}

// ---- What the rows ask for ----

std::size_t RelaNameView::takePosts(const std::vector<RelaNameMode>& posts, bool firstPage) {
  // Page 1 can bring known ids with new counts or comments, so no earlier height may be reused.
  if (firstPage) heights_.clear();
  return CircleFeed::merge(paging_, dataArray_, posts, firstPage);
}

// Finds a post in order to change it, which is why its height is dropped as well. The pointer
// leads into dataArray_ and is good only until that vector changes; it is null when the post has
// left the feed.
RelaNameMode* RelaNameView::postWithId(const std::string& id) {
  auto found = std::find_if(dataArray_.begin(), dataArray_.end(), [&](const RelaNameMode& post) { return post.id == id; });
  if (found == dataArray_.end()) return nullptr;
  heights_.erase(id);
  return &*found;
}

void RelaNameView::presentLogin() {
  if (auto vc = vc_.lock()) vc->presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

void RelaNameView::pushOnVc(const std::shared_ptr<ui::ViewController>& screen) {
  auto vc = vc_.lock();
  if (!vc || !screen) return;
  if (auto navigation = vc->navigationController()) navigation->pushViewController(screen, true);
}

// Any flag other than "1" or "0" opens nothing.
void RelaNameView::openCard(const std::string& userid, const std::string& friendFlag) {
  if (friendFlag != kFriendFlag && friendFlag != kStrangerFlag) return;
  pushOnVc(ContactsScreens::doctorCard(userid, friendFlag == kFriendFlag));
}

// Switches the praise of the signed-in doctor, and a second call undoes the first: "4" becomes "5"
// with his name in front, then "4" again without it. His name is removed before either case, so it
// cannot stand in the list twice, and the count does not fall below zero.
void RelaNameView::togglePraise(RelaNameMode& post) {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  const bool praised = base::intValue(post.is_praise) != 0;
  std::erase_if(post.praiselist, [&](const PraiseModel& praiser) { return praiser.userid == doctor.pid; });
  const std::int64_t count = base::integerValue(post.praiseNum);
  if (praised) {
    post.is_praise = "0";
    post.praiseNum = std::to_string(std::max<std::int64_t>(0, count - 1));
    return;
  }
  PraiseModel own;
  own.userid = doctor.pid;
  own.nickname = doctor.realname;
  post.praiselist.insert(post.praiselist.begin(), std::move(own));
  post.is_praise = "1";
  post.praiseNum = std::to_string(count + 1);
}

// Changes the row before the service answers, so the tap shows at once. If the praise is not
// accepted, the post is looked up again by id and switched back.
void RelaNameView::requestPraiseListConnection(const std::string& dynamicId, const std::string& toUserId, long) {
  RelaNameMode* post = postWithId(dynamicId);
  if (!post) return;
  services::Analytics::shared()->event(circleKeys::kPraiseEvent);
  togglePraise(*post);
  YTableView_->reloadData();
  auto weak = weakSelf<RelaNameView>();
  CircleApi::praise(Feed::RealName, dynamicId, toUserId, {}, [weak, dynamicId](const ApiAnswer<bool>& answer) {
    auto view = weak.lock();
    if (!view || answer.isAccepted()) return;
    // The server did not take it: the row shows what it has.
    if (RelaNameMode* shown = view->postWithId(dynamicId)) {
      togglePraise(*shown);
      view->YTableView_->reloadData();
    }
  });
}

// Here the service comes first: the comment leaves the row only after its deletion is accepted.
void RelaNameView::deleUserCommitID(const std::string& commitId, const std::string& dynamicId, long) {
  auto weak = weakSelf<RelaNameView>();
  CircleApi::commentDel(commitId, [weak, commitId, dynamicId](const ApiAnswer<bool>& answer) {
    auto view = weak.lock();
    if (!view || !answer.isAccepted()) return;
    RelaNameMode* post = view->postWithId(dynamicId);
    if (!post) return;
    // If the comment is no longer in the list, the count stays as it is.
    if (std::erase_if(post->commlist, [&](const CommentSecondModel& comment) { return comment.id == commitId; }) == 0)
      return;
    post->commentNum = std::to_string(std::max<std::int64_t>(0, base::integerValue(post->commentNum) - 1));
    view->YTableView_->reloadData();
  });
}

void RelaNameView::pushAddFirendViewController(const std::string& userId) {
  if (auto delegate = delegate_.lock()) delegate->showAddFriendViewController(userId);
}

void RelaNameView::pushMySelfInfoMation() {
  if (auto delegate = delegate_.lock()) delegate->pushUserInformationViewController();
}

void RelaNameView::shareThisMessage(const RelaNameMode& post) {
  if (bar_) bar_->input()->resignFirstResponder();
  if (auto delegate = delegate_.lock()) delegate->shareTheMessage(post);
}

// ---- The comment bar ----

void RelaNameView::commentListCommentUserTD(const std::string& userId, const std::string& toUserId,
                                            const std::string& dynamicId, const std::string&,
                                            const std::string& commitId, const std::string& userName, long) {
  // The bar of another post's row is left: a comment he deleted there himself goes.
  if (bar_ && dynamicId != dynamicid_) CircleCommentSends::leftEmpty(Feed::RealName, dynamicid_, bar_->input()->text());
  // Has to come first, since it creates bar_ on the first use and the lines below rely on it.
  showApperKeyBord();
  // An empty name means a comment on the post itself; otherwise the placeholder names the person
  // answered.
  bar_->input()->setPlaceholder(userName.empty()
                                    ? std::string(circleTexts::kCommentPlaceholder)
                                    : base::text::format(circleTexts::kReplyPlaceholderFormat, userName.c_str()));
  // The target changes only after leftEmpty above has used the old dynamicid_.
  userID_ = userId;
  toUserID_ = toUserId;
  dynamicid_ = dynamicId;
  commitID_ = commitId;
  nikeName_ = userName;
  // A comment of his kept on this post that the service is not known to hold comes back here.
  if (!bar_->input()->text().empty()) return;
  // Only where the bar still answers whom the kept one answered.
  auto weak = weakSelf<RelaNameView>();
  CircleCommentSends::offerIn(
      Feed::RealName, dynamicId, bar_,
      [weak, dynamicId, toUserId, commitId](const CircleCommentSends::Offer& offer) {
        // Checks both that the offer answers the same person and comment, and that the bar has not
        // been turned to another target meanwhile.
        auto view = weak.lock();
        return view && offer.touserid == toUserId && offer.commentid == commitId && view->dynamicid_ == dynamicId &&
               view->toUserID_ == toUserId && view->commitID_ == commitId;
      },
      [weak](const CircleCommentSends::Offer&) {
        if (auto view = weak.lock()) view->bar_->fit();
      });
}

void RelaNameView::showApperKeyBord() {
  // The observers are added once per view; adding them at each opening would move the bar several
  // times for one keyboard.
  if (!keyboardObserved_) {
    keyboardObserved_ = true;
    auto weak = weakSelf<RelaNameView>();
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(std::weak_ptr<void>(weak.lock()), ui::Keyboard::kWillShowNotification,
                       [weak](const base::Notification& notice) {
                         if (auto view = weak.lock()) view->keyboardShow(notice);
                       });
    center.addObserver(std::weak_ptr<void>(weak.lock()), ui::Keyboard::kWillHideNotification,
                       [weak](const base::Notification& notice) {
                         if (auto view = weak.lock()) view->keyboardHide(notice);
                       });
  }
  addKeyboardTexifiledAndSendBtn();
}

void RelaNameView::addKeyboardTexifiledAndSendBtn() {
  // One bar is kept and shown again, together with any text not yet sent.
  if (bar_) {
    bar_->view()->setHidden(false);
  } else {
    bar_ = CircleCommentBar::create(selfAs<RelaNameView>());
    addSubview(bar_->view());
    auto weak = weakSelf<RelaNameView>();
    CircleCommentSends::watchEdits(Feed::RealName, bar_->input(), [weak] {
      // Asked at the time of an edit, so each edit is put down to the post the bar serves at that
      // moment.
      auto view = weak.lock();
      return view ? view->dynamicid_ : std::string();
    });
  }
  bringSubviewToFront(bar_->view());
  bar_->input()->becomeFirstResponder();
}

void RelaNameView::keyboardShow(const base::Notification& notice) {
  if (bar_) bar_->lift(notice);
}

void RelaNameView::keyboardHide(const base::Notification& notice) {
  if (bar_) bar_->drop(notice);
}

void RelaNameView::textViewDidChange(ui::TextView& textView) {
  if (bar_ && &textView == bar_->input().get()) bar_->fit();
}

// Sends after a short delay. The input keeps its text although the bar hides, so a comment that is
// not accepted is not lost.
void RelaNameView::sendbtnClickAction(ui::Button&) {
  if (!bar_->accepts()) return;
  // A second tap within the delay replaces the first, so that one comment goes out and not two.
  if (sendTimer_) sendTimer_->invalidate();
  // The text and the target as they stand at the tap on "评论": a comment started on
  // another post before the send fires does not take this one over.
  CircleApi::Comment comment;
  comment.userid = userID_;
  comment.touserid = toUserID_;
  comment.dynamicid = dynamicid_;
  comment.content = bar_->comment();
  comment.commentid = commitID_;
  auto weak = weakSelf<RelaNameView>();
  sendTimer_ = base::dispatch::after(kSendDelay, [weak, comment, nikeName = nikeName_] {
    if (auto view = weak.lock()) view->relaNameListtodoSomething(comment, nikeName);
  });
  bar_->input()->resignFirstResponder();
  bar_->view()->setHidden(true);
}

void RelaNameView::relaNameListtodoSomething(const CircleApi::Comment& comment, const std::string& nikeName) {
  sendTimer_.reset();
  sendComment(comment, nikeName);
}

void RelaNameView::sendComment(const CircleApi::Comment& comment, const std::string& nikeName) {
  services::Analytics::shared()->event(circleKeys::kCommentEvent);
  HudHelper::showMessageWaitetoView(selfAs<ui::View>());
  auto weak = weakSelf<RelaNameView>();
  // Ends in one of two blocks: the first receives the service's answer, the second runs when the
  // comment turns out to be held already.
  CircleCommentSends::send(
      Feed::RealName, comment, nikeName,
      [weak, comment, nikeName](std::optional<ApiAnswer<std::string>> answer) {
        auto view = weak.lock();
        if (!view) return;
        // Without an answer to handle, only the waiting sign is removed; the text stays in the
        // bar.
        if (!answer) return HudHelper::hideHUDForView(view->selfAs<ui::View>());
        view->commentAnswered(comment, nikeName, *answer);
      },
      // The post's comments hold it from the send before: the feed shows it again.
      [weak] {
        auto view = weak.lock();
        if (!view) return;
        HudHelper::hideHUDForView(view->selfAs<ui::View>());
        // The comment is on the post, so its text must not be offered for sending again.
        view->emptyBar();
        view->refshViewInforMation();
      });
}

void RelaNameView::emptyBar() {
  if (!bar_) return;
  bar_->input()->setText({});
  bar_->reset();
}

void RelaNameView::commentAnswered(const CircleApi::Comment& comment, const std::string& nikeName,
                                   const ApiAnswer<std::string>& answer) {
  HudHelper::hideHUDForView(selfAs<ui::View>());
  // A refusal is told where it was sent, the row's bar having hidden; no answer was told already.
  if (sendFateOf(answer) == SendFate::NotTaken) ScreenMessage::showMessage(CircleCommentSends::refusal(answer));
  // Everything below needs the comment to be stored; until then the input keeps the text.
  if (!answer.isAccepted()) return;
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  // The post may have left the feed meanwhile; then no row changes, but the bar is still emptied.
  if (RelaNameMode* post = postWithId(comment.dynamicid)) {
    CommentSecondModel made;
    made.user.userid = doctor.pid;
    made.user.nickname = doctor.realname;
    made.touser.userid = comment.touserid;
    made.touser.nickname = nikeName;
    made.content = comment.content;
    // The id given by the service is what deleUserCommitID later matches when this comment is
    // deleted.
    made.id = answer.value();
    // Makes room at the front: of five comments the first goes and the new one comes last, while
    // the total still rises, such as from "7" to "8".
    if (post->commlist.size() >= static_cast<std::size_t>(kShownComments)) post->commlist.erase(post->commlist.begin());
    post->commlist.push_back(std::move(made));
    post->commentNum = std::to_string(base::integerValue(post->commentNum) + 1);
    YTableView_->reloadData();
  }
  emptyBar();
}
