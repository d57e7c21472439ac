/*
 * Runs a paged list of posts fed from a reply kept on disk, the public list or one doctor's own
 * list. Entering a window starts the first load once; later loads come from the two pull gestures
 * or from outside calls. A request takes a ticket from paging_, and its answer counts only while
 * paging_ still accepts that ticket. Accepted posts are merged into dataArrayList_, which the
 * table callbacks, the praise toggle and the delete handler share. isSecRefshing_ marks a pending
 * request and endRequest clears it. Request callbacks hold the view weakly, so it may go away
 * before the answer comes.
 */
#include "Circle/NoRelaNameView.h"

#include <algorithm>

#include "Circle/BoolEstance.h"
#include "Circle/CircleFeedCache.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Circle/FalseRelaNameTableViewCell.h"
#include "Tool/CellLineTool.h"
#include "Tool/HudHelper.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
using Feed = CircleApi::Feed;

namespace {
// A grouped table takes a height of zero as a wish for its default header, so a value just above
// zero is used to make the header vanish.
constexpr double kNoHeader = 1e-9;
constexpr double kSectionGap = 20;
constexpr int kFullLine = 0;
constexpr std::string_view kPraised = "1";
constexpr std::string_view kNotPraised = "0";
}  // namespace

// build() hands out weak references to the view, and these exist only once a shared_ptr owns it.
// That is why the work is not in the constructor, and a view made without create() has no table.
std::shared_ptr<NoRelaNameView> NoRelaNameView::create(ui::Rect frame) {
  auto view = std::make_shared<NoRelaNameView>(frame);
  view->build();
  return view;
}

NoRelaNameView::NoRelaNameView(ui::Rect frame) : ui::View(frame) {}

void NoRelaNameView::build() {
  const ui::Rect screen = ui::Screen::main().bounds();
  setBackgroundColor(ui::Color::whiteColor());
  // Sized from the screen less the tab bar's room, not from the frame given to create().
  tableViewFalseRelaName_ = ui::TableView::create({0, 0, screen.width(), screen.height() - CircleFeed::kTabBarRoom},
                                                  ui::TableView::Style::Grouped);
  // A tap on the status bar works only while a single scroll view on the screen accepts it, so
  // this table stays out.
  tableViewFalseRelaName_->setScrollsToTop(false);
  auto self = selfAs<NoRelaNameView>();
  tableViewFalseRelaName_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableViewFalseRelaName_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  addSubview(tableViewFalseRelaName_);
  banner_ = CircleFeed::makeBanner(*this, circleKeys::kAnonymousMoreImage);
  std::weak_ptr<NoRelaNameView> weak = self;
  banner_.button->addAction(
      [weak](ui::Control&) {
        if (auto view = weak.lock()) view->moreNottificationAction();
      },
      ui::Control::TouchUpInside);
  // The handler finds the post by id, so it works wherever the deletion began. A count of 0 from
  // erase_if means this feed does not list the post, and the reload is spared.
  CircleFeed::whenDeleted(self, [weak](const std::string& id) {
    auto view = weak.lock();
    if (!view || std::erase_if(view->dataArrayList_, [&](const RelaNameMode& row) { return row.id == id; }) == 0)
      return;
    view->tableViewFalseRelaName_->reloadData();
  });
  tableViewFalseRelaName_->setRefreshHeader(ui::RefreshHeader::create([weak] {
    if (auto view = weak.lock()) view->pullDown();
  }));
  tableViewFalseRelaName_->setRefreshFooter(ui::RefreshFooter::create([weak] {
    if (auto view = weak.lock()) view->pullUp();
  }));
}

void NoRelaNameView::didMoveToWindow() {
  // This is also called when the view leaves a window, where window() is null. built_ keeps later
  // returns to a window from loading the list again.
  if (built_ || !window()) return;
  built_ = true;
  firstLoad();
}

// The order of the tests matters: one-doctor mode wins over the state after a publish, and both
// skip the kept reply, which belongs to the public list.
void NoRelaNameView::firstLoad() {
  paging_.clear();
  dataArrayList_.clear();
  if (isFalseNameSelf_) return requestMyselfViewConnection();
  if (isSendMessage_) return requestConnection();
  readResoure();
}

void NoRelaNameView::pullDown() {
  if (!CircleFeed::isReachable()) {
    CircleFeed::showNoNetwork();
    // No request follows, so endRequest will not run and the header has to be stopped here.
    if (auto header = tableViewFalseRelaName_->refreshHeader()) header->endRefreshing();
    return;
  }
  // Going back to page 1 lets the request pass busyWithLaterPage even while another is pending.
  // The rows are left alone, so the old list stays visible until the answer comes.
  paging_.clear();
  if (isFalseSelfOne_) return requestMyselfViewConnection();
  requestConnection();
}

void NoRelaNameView::pullUp() {
  if (!CircleFeed::isReachable()) {
    CircleFeed::showNoNetwork();
    if (auto footer = tableViewFalseRelaName_->refreshFooter()) footer->endRefreshing();
    return;
  }
  // With rows 9, 8, 7 this stores "9". An empty list leaves the former value in place.
  if (!dataArrayList_.empty()) oldID_ = dataArrayList_.front().id;
  // Keeps the loading overlay away in the request methods, as the footer already shows the
  // progress.
  isRefshControl_ = true;
  if (isFalseSelfOne_) return requestMyselfViewConnection();
  requestConnection();
}

bool NoRelaNameView::busyWithLaterPage() {
  // One request at a time: a later page waits for the pending one; page 1 replaces it.
  if (!isSecRefshing_ || paging_.nextPage() == ListPaging::kFirstPage) return false;
  if (auto footer = tableViewFalseRelaName_->refreshFooter()) footer->endRefreshing();
  return true;
}

// Each answer that paging_ accepts has to end here. Otherwise isSecRefshing_ would stay true and
// busyWithLaterPage would turn away every later page.
void NoRelaNameView::endRequest() {
  isSecRefshing_ = false;
  CircleFeed::endRefreshing(*tableViewFalseRelaName_);
}

void NoRelaNameView::requestConnection() {
  if (busyWithLaterPage()) return;
  isSecRefshing_ = true;
  // Copied into the callback because isAction_ may change before the answer comes, and the answer
  // has to hide the same indicator that was shown here.
  const bool action = isAction_;
  if (action)
    HudHelper::showMessageWaitetoView(nullptr);
  else if (!isRefshControl_)
    overlay_.add(*this);
  // The ticket travels with the callback. The answer is judged by the page it was asked for, not
  // by what paging_ says by then.
  const ListPaging::Request request = paging_.ask();
  auto weak = weakSelf<NoRelaNameView>();
  CircleApi::dynamicList(Feed::Anonymous, request.page, oldID_,
                         [weak, request, action](const ApiAnswer<CircleApi::FeedPage>& answer) {
                           if (auto view = weak.lock()) view->listAnswered(request, action, answer);
                         });
}

void NoRelaNameView::requestMyselfViewConnection() {
  if (busyWithLaterPage()) return;
  isSecRefshing_ = true;
  // This covers the first load and pull-down in one-doctor mode; once pull-up has set
  // isRefshControl_, no overlay is added.
  if (isFalseNameSelf_ && !isRefshControl_) overlay_.add(*this);
  const ListPaging::Request request = paging_.ask();
  auto weak = weakSelf<NoRelaNameView>();
  CircleApi::myDynamic(Feed::Anonymous, pid_, request.page, oldID_,
                       [weak, request](const ApiAnswer<CircleApi::FeedPage>& answer) {
                         if (auto view = weak.lock()) view->ownAnswered(request, answer);
                       });
}

// placeholder_ is both the view and the record that it is shown. Repeated calls with the same
// value therefore change nothing, and two placeholders are never stacked.
void NoRelaNameView::showPosts(bool hasPosts) {
  if (hasPosts && placeholder_) {
    placeholder_->removeFromSuperview();
    placeholder_.reset();
  }
  if (!hasPosts && !placeholder_)
    placeholder_ = CircleFeed::makeErrorView(selfAs<ui::View>());
}

// Expects the posts to be merged already. With 20 rows and a page that brings 10, kept is 20,
// brought is 10 and the list holds 30, so showSections receives 20 and 30. For page 1 kept is 0.
void NoRelaNameView::finishPage(const ListPaging::Request& request, std::size_t kept, std::size_t brought) {
  showPosts(!dataArrayList_.empty());
  if (!dataArrayList_.empty()) {
    if (brought == 0) {
      if (auto header = tableViewFalseRelaName_->refreshHeader()) header->setHidden(true);
      CircleFeed::showEndOfList();
    }
    // Reached only with rows in the list. The second argument tells paging_ whether the page
    // brought anything.
    paging_.took(request, brought > 0);
  }
  ListPaging::showSections(*tableViewFalseRelaName_, 0, kept, dataArrayList_.size());
}

void NoRelaNameView::listAnswered(const ListPaging::Request& request, bool action,
                                  const ApiAnswer<CircleApi::FeedPage>& answer) {
  // An outdated answer leaves before it touches the overlay or isSecRefshing_, since both now
  // belong to the newer request.
  if (!paging_.arrived(request)) return;
  if (action)
    HudHelper::hideHUDForView(nullptr);
  else
    overlay_.remove();
  // A failed answer leaves the rows alone and does not tell the delegate. One that is neither
  // failed nor accepted skips the block below but still reaches the delegate.
  if (answer.isFailed()) return endRequest();
  if (answer.isAccepted()) {
    const CircleApi::FeedPage& page = answer.value();
    // Only a page that brings posts replaces the offline copy.
    if (!page.posts.empty()) CircleFeed::writeCache(circleKeys::kAnonymousCacheFile, page.reply);
    counts_ = page.message;
    is_doctor_ = page.message.is_doctor;
    // The counters above are taken even from a reply without a list; the rows stay as they are.
    if (page.noList) return endRequest();
    if (auto header = tableViewFalseRelaName_->refreshHeader()) header->setHidden(false);
    if (auto footer = tableViewFalseRelaName_->refreshFooter()) footer->setHidden(false);
    const bool firstPage = request.page == ListPaging::kFirstPage;
    // Has to be read before merge, which changes the size of the list.
    const std::size_t kept = firstPage ? 0 : dataArrayList_.size();
    const std::size_t brought = CircleFeed::merge(paging_, dataArrayList_, page.posts, firstPage);
    if (brought > 0 && !dataArrayList_.empty() && NiChangeFirst_) NiChangeFirst_(dataArrayList_.front().id);
    finishPage(request, kept, brought);
  }
  endRequest();
  // Comes after endRequest, so a delegate that asks for more finds no request pending. The string
  // is empty because the receiver ignores it.
  if (auto delegate = delegate_.lock()) delegate->loadingNewInforMation({});
}

void NoRelaNameView::ownAnswered(const ListPaging::Request& request, const ApiAnswer<CircleApi::FeedPage>& answer) {
  if (!paging_.arrived(request)) return;
  overlay_.remove();
  // Failure and a missing list are handled alike here. value() is read only after isAccepted() has
  // held, so the order of the two tests matters.
  if (!answer.isAccepted() || answer.value().noList) return endRequest();
  is_doctor_ = answer.value().message.is_doctor;
  if (auto header = tableViewFalseRelaName_->refreshHeader()) header->setHidden(false);
  if (auto footer = tableViewFalseRelaName_->refreshFooter()) footer->setHidden(false);
  const bool firstPage = request.page == ListPaging::kFirstPage;
  const std::size_t kept = firstPage ? 0 : dataArrayList_.size();
  // merge runs as an argument, so the list is already updated when finishPage starts.
  finishPage(request, kept, CircleFeed::merge(paging_, dataArrayList_, answer.value().posts, firstPage));
  endRequest();
}

void NoRelaNameView::readResoure() {
  auto flags = BoolEstance::sharedInstance();
  const std::optional<base::Value> kept = CircleFeed::readCache(circleKeys::kAnonymousCacheFile);
  if (!kept) return requestConnection();
  // Set through the shared flags when the kept reply should not be shown. It is cleared after one
  // use, so the next read shows the kept posts again.
  if (flags->isNISend()) {
    oldID_.clear();
    requestConnection();
    flags->setIsNISend(false);
    return;
  }
  // Also good for one read: the kept posts are skipped this time, and the request at the end still
  // fills the list.
  if (isCashGroup_) {
    isCashGroup_ = false;
  } else {
    const CircleApi::FeedPage page = CircleApi::feedPageFrom(*kept);
    CircleFeed::merge(paging_, dataArrayList_, page.posts, false);
    if (!page.posts.empty()) tableViewFalseRelaName_->reloadData();
  }
  // Offline, the kept posts simply stay, without a network message.
  if (CircleFeed::isReachable()) requestConnection();
}

void NoRelaNameView::refshViewInforMationFalse() {
  if (isSecRefshing_) return;
  if (auto header = tableViewFalseRelaName_->refreshHeader()) {
    // finishPage may have hidden the header after a page without new posts, so it is shown again
    // before it starts.
    header->setHidden(false);
    header->beginRefreshing();
  }
}

void NoRelaNameView::reqNewInforMationViewNewNotification(const messageMode& counters) {
  notification_ = counters;
  counts_ = counters;
  CircleFeed::updateBanner(banner_, counters.nunread, isFalseNameSelf_, *tableViewFalseRelaName_);
}

void NoRelaNameView::moreNottificationAction() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  // Set only after the delegate is known to exist, so the flag is not left behind by a tap that
  // opens nothing.
  BoolEstance::sharedInstance()->setIsNNot(true);
  delegate->goNottificationCenterViewController(circleKeys::kAnonymousNotices);
}

void NoRelaNameView::deleteThisMessageViewControllerRelaNameMode(const RelaNameMode& post) {
  // The id is copied because the post may be gone when the answer comes. The callback does not
  // hold the view: tellDeleted spreads the news, and the handler set in build() removes the row.
  const std::string id = post.id;
  CircleApi::dynamicDel(id, [id](const ApiAnswer<bool>& answer) {
    if (!answer.isAccepted()) return CircleFeed::showDeleteFailed(answer);
    CircleFeed::tellDeleted(id);
  });
}

std::shared_ptr<ui::TableViewCell> NoRelaNameView::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
  auto cell = FalseRelaNameTableViewCell::cellWithTableView(table);
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  cell->setIs_doctor(is_doctor_);
  // One section per post, so the section number is the index into the list. at() throws on an
  // index past the end instead of reading beyond it.
  const RelaNameMode& post = dataArrayList_.at(static_cast<std::size_t>(path.section));
  cell->reloadThePicture(post.minimgs, post.content, base::intValue(post.is_praise));
  cell->setMode(post);
  cell->setIndexPath(path.section);
  cell->setDelegate(std::weak_ptr<falseRelaNameDelegate>(selfAs<NoRelaNameView>()));
  auto weak = weakSelf<NoRelaNameView>();
  // Praise goes by id, so it still reaches the right post after rows were added or removed.
  cell->setPraise([weak](const std::string& id) {
    if (auto view = weak.lock()) view->togglePraise(id);
  });
  cell->setGoOn([weak](long index) {
    auto view = weak.lock();
    // The cell returns the index it was given when it was filled, and the list may have become
    // shorter since then.
    if (!view || index < 0 || static_cast<std::size_t>(index) >= view->dataArrayList_.size()) return;
    if (auto delegate = view->delegate_.lock())
      delegate->goDeatilViewControllerForFalseRelaNameDetailView(view->dataArrayList_[static_cast<std::size_t>(index)]);
  });
  cell->bar().praLabel->setText(base::text::format(CircleTexts::kCountFormat, post.praiseNum.c_str()));
  cell->bar().commmitLabel->setText(base::text::format(CircleTexts::kCountFormat, post.commentNum.c_str()));
  CellLineTool().addCellLine(*cell, kFullLine);
  return cell;
}

std::optional<double> NoRelaNameView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return FalseRelaNameTableViewCell::heightFor(dataArrayList_.at(static_cast<std::size_t>(path.section)));
}

std::optional<double> NoRelaNameView::heightForHeaderInSection(ui::TableView&, int) { return kNoHeader; }

std::optional<double> NoRelaNameView::heightForFooterInSection(ui::TableView&, int) { return kSectionGap; }

void NoRelaNameView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  const auto at = static_cast<std::size_t>(path.section);
  // The bounds test makes a tap on a row that is no longer in the list do nothing.
  if (at >= dataArrayList_.size()) return;
  if (auto delegate = delegate_.lock()) delegate->goDeatilViewControllerForFalseRelaNameDetailView(dataArrayList_[at]);
}

void NoRelaNameView::shareaddMessage(const RelaNameMode& post) {
  if (auto delegate = delegate_.lock()) delegate->shareMessage(post);
}

// Changes only the row held here and sends no request. From is_praise "0" and praiseNum "4" the
// first call gives "1" and "5", the second "0" and "4" again.
void NoRelaNameView::togglePraise(const std::string& id) {
  auto post = std::find_if(dataArrayList_.begin(), dataArrayList_.end(), [&](const RelaNameMode& row) { return row.id == id; });
  if (post == dataArrayList_.end()) return;
  const std::int64_t count = base::integerValue(post->praiseNum);
  const bool praised = base::intValue(post->is_praise) != 0;
  if (praised) {
    post->is_praise = kNotPraised;
    // The floor keeps a praised post with a count of "0" at "0" instead of "-1".
    post->praiseNum = std::to_string(std::max<std::int64_t>(0, count - 1));
  } else {
    post->is_praise = kPraised;
    post->praiseNum = std::to_string(count + 1);
  }
  tableViewFalseRelaName_->reloadData();
}
