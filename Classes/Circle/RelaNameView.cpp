#include "Circle/RelaNameView.h"

#include "Account/DoctorInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Circle/RelaNameTableCell.h"
#include "Tool/BasicFunctions.h"
#include "Tool/HudHelper.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace keys = CircleKeys;
namespace texts = CircleTexts;
using Feed = CircleApi::Feed;

namespace {
constexpr double kNoHeader = 1e-10;
constexpr double kSectionGap = 20;
constexpr double kNoGap = 1e-8;
constexpr double kEmptyTextHeight = 27;
constexpr double kFoldRoom = 10;
constexpr double kListedGap = 19;
constexpr double kUnlistedGap = 10;
constexpr double kMoreComments = 20;
constexpr int kShownComments = 5;
constexpr double kFixedParts = 114;
constexpr const char* kNoPost = "0";
constexpr const char* kCompleteProfile = "1";
}  // namespace

std::shared_ptr<RelaNameView> RelaNameView::create(ui::Rect frame) {
  auto view = std::make_shared<RelaNameView>(frame);
  view->build();
  return view;
}

RelaNameView::RelaNameView(ui::Rect frame) : ui::View(frame) {}

void RelaNameView::build() {
  const ui::Rect screen = ui::Screen::main().bounds();
  setBackgroundColor(ui::Color::whiteColor());
  YTableView_ = ui::TableView::create({0, 0, screen.width(), screen.height() - CircleFeed::kTabBarRoom},
                                      ui::TableView::Style::Grouped);
  YTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  YTableView_->setScrollsToTop(true);
  auto self = selfAs<RelaNameView>();
  YTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  YTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  addSubview(YTableView_);
  banner_ = CircleFeed::makeBanner(*this, keys::kRealNameMoreImage);
  banner_.button->addAction(
      [weak = std::weak_ptr<RelaNameView>(self)](ui::Control&) {
        if (auto view = weak.lock()) view->moreNottificationAction();
      },
      ui::Control::TouchUpInside);
  commitView_ = ui::View::create({0, frame().height(), frame().width(), 0});
  commitView_->setHidden(true);
  addSubview(commitView_);
  refresh();
}

void RelaNameView::didMoveToWindow() {
  if (built_ || !window()) return;
  built_ = true;
  firstLoad();
}

void RelaNameView::firstLoad() {
  pageOne_ = 1;
  dataArray_.clear();
  isConnectionAvailable();
  if (isSelf_) return requestMySelfViewConnection();
  if (isSendMessage_) {
    pageOne_ = 1;
    return requestConnection();
  }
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

void RelaNameView::pullDown() {
  if (!CircleFeed::isReachable()) {
    CircleFeed::showNoNetwork();
    if (auto header = YTableView_->refreshHeader()) header->endRefreshing();
    return;
  }
  pageOne_ = 1;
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

void RelaNameView::hideOverlay(bool action) {
  if (action)
    HudHelper::hideHUDForView(nullptr);
  else
    overlay_.remove();
}

void RelaNameView::endRequest() {
  isRefshing_ = false;
  CircleFeed::endRefreshing(*YTableView_);
}

void RelaNameView::requestConnection() {
  // One request at a time: a later page waits for the pending one; page 1 replaces it.
  if (isRefshing_ && pageOne_ != 1) {
    if (auto footer = YTableView_->refreshFooter()) footer->endRefreshing();
    return;
  }
  if (oldID_.empty()) oldID_ = kNoPost;
  isRefshing_ = true;
  const bool action = isAction_;
  showOverlay();
  const RequestGeneration::Ticket ticket = requests_.start();
  auto weak = weakSelf<RelaNameView>();
  CircleApi::dynamicList(Feed::RealName, pageOne_, oldID_,
                         [weak, ticket, action](const ApiAnswer<CircleApi::FeedPage>& answer) {
                           if (auto view = weak.lock()) view->listAnswered(ticket, action, answer);
                         });
}

void RelaNameView::requestMySelfViewConnection() {
  if (isRefshing_ && pageOne_ != 1) {
    if (auto footer = YTableView_->refreshFooter()) footer->endRefreshing();
    return;
  }
  isRefshing_ = true;
  if (isSelf_ && !isRefshControl_) overlay_.add(*this);
  const RequestGeneration::Ticket ticket = requests_.start();
  auto weak = weakSelf<RelaNameView>();
  CircleApi::myDynamic(Feed::RealName, pid_, pageOne_, {},
                       [weak, ticket](const ApiAnswer<CircleApi::FeedPage>& answer) {
                         if (auto view = weak.lock()) view->ownAnswered(ticket, answer);
                       });
}

void RelaNameView::copyCounts(const messageMode& message) {
  sunread_ = message.sunread;
  snew_ = message.snew;
  nunread_ = message.nunread;
  nnew_ = message.nnew;
  is_doctor_ = message.is_doctor;
}

void RelaNameView::showPosts(bool hasPosts) {
  if (hasPosts && placeholder_) {
    placeholder_->removeFromSuperview();
    placeholder_.reset();
  }
  if (!hasPosts && !placeholder_) placeholder_ = CircleFeed::makeErrorView(selfAs<ui::View>());
}

void RelaNameView::listAnswered(RequestGeneration::Ticket ticket, bool action,
                                const ApiAnswer<CircleApi::FeedPage>& answer) {
  if (!requests_.isLatest(ticket)) return;
  hideOverlay(action);
  if (answer.isFailed()) return endRequest();
  if (answer.isRefused()) {
    endRequest();
    if (auto delegate = delegate_.lock()) delegate->loadingNewInforMation({});
    return reqNewInforMationViewInterestingList(oldID_);
  }
  const CircleApi::FeedPage& page = answer.value();
  // Only a page that brings posts replaces the offline copy.
  if (!page.posts.empty()) CircleFeed::writeCache(keys::kRealNameCacheFile, page.reply);
  if (auto footer = YTableView_->refreshFooter()) footer->setHidden(false);
  copyCounts(page.message);
  if (page.noList) {
    endRequest();
    ScreenMessage::showMessage(texts::kListLoaded);
    return;
  }
  const std::size_t brought = CircleFeed::merge(dataArray_, page.posts, pageOne_ == 1);
  if (brought > 0 && !dataArray_.empty()) {
    relaOldID_ = dataArray_.front().id;
    if (FirstID_) FirstID_(relaOldID_, is_doctor_);
  }
  if (dataArray_.empty() && usermode_.userid.empty()) {
    showPosts(false);
    YTableView_->reloadData();
    return endRequest();
  }
  showPosts(!dataArray_.empty());
  if (brought == 0) {
    if (auto header = YTableView_->refreshHeader()) header->setHidden(true);
    CircleFeed::showEndOfList();
  }
  ++pageOne_;
  YTableView_->reloadData();
  endRequest();
  if (auto delegate = delegate_.lock()) delegate->loadingNewInforMation({});
  reqNewInforMationViewInterestingList(oldID_);
}

void RelaNameView::ownAnswered(RequestGeneration::Ticket ticket, const ApiAnswer<CircleApi::FeedPage>& answer) {
  if (!requests_.isLatest(ticket)) return;
  overlay_.remove();
  if (auto footer = YTableView_->refreshFooter()) footer->setHidden(false);
  if (!answer.isAccepted() || answer.value().noList) return endRequest();
  const std::size_t brought = CircleFeed::merge(dataArray_, answer.value().posts, pageOne_ == 1);
  if (!dataArray_.empty()) {
    if (brought == 0) {
      if (auto header = YTableView_->refreshHeader()) header->setHidden(true);
      if (auto footer = YTableView_->refreshFooter()) footer->setHidden(true);
      CircleFeed::showEndOfList();
    }
    ++pageOne_;
  }
  showPosts(!dataArray_.empty());
  YTableView_->reloadData();
  endRequest();
}

void RelaNameView::readResoure() {
  auto flags = BoolEstance::sharedInstance();
  const std::optional<base::Value> kept = CircleFeed::readCache(keys::kRealNameCacheFile);
  if (!kept) {
    oldID_.clear();
    return requestConnection();
  }
  if (flags->isSend()) {
    oldID_.clear();
    requestConnection();
    flags->setIsSend(false);
    return;
  }
  if (isCashGroup_) {
    isCashGroup_ = false;
  } else {
    const CircleApi::FeedPage page = CircleApi::feedPageFrom(*kept);
    is_doctor_ = page.message.is_doctor;
    CircleFeed::merge(dataArray_, page.posts, false);
    if (!page.posts.empty()) {
      is_doctor_ = kCompleteProfile;
      YTableView_->reloadData();
    }
  }
  if (CircleFeed::isReachable()) {
    pageOne_ = 1;
    requestConnection();
  }
}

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

void RelaNameView::moreNottificationAction() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  BoolEstance::sharedInstance()->setIsSNot(true);
  delegate->goNottificationCenterViewController(keys::kRealNameNotices);
}

void RelaNameView::reqNewInforMationViewInterestingList(const std::string& anonymousNewest) {
  interestingAnonymousNewest_ = anonymousNewest;
  if (relaOldID_.empty()) relaOldID_ = kNoPost;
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
    if (answer.value().hasMessage)
      defaults.setObject(answer.value().message.is_doctor, keys::kIsDoctorDefault);
    else
      defaults.removeObjectForKey(keys::kIsDoctorDefault);
    defaults.synchronize();
    view->usermode_ = answer.value().user;
    view->isNUll_ = view->usermode_.userid.empty();
    view->YTableView_->reloadData();
  });
}

void RelaNameView::hiddenFooterTableView() {
  if (auto footer = YTableView_->refreshFooter()) footer->setHidden(true);
}

bool RelaNameView::isConnectionAvailable() {
  if (CircleFeed::isReachable()) return true;
  showKnownAlert(texts::kOffline);
  return false;
}

void RelaNameView::deleteUserInforDynamicID(const std::string& dynamicId, const RelaNameMode& post) {
  auto weak = weakSelf<RelaNameView>();
  const std::string id = post.id;
  CircleApi::dynamicDel(dynamicId, [weak, id](const ApiAnswer<bool>& answer) {
    auto view = weak.lock();
    if (!view || answer.isFailed()) return;
    if (answer.isRefused()) {
      ScreenMessage::showMessage(texts::kDeleteFailed);
      return;
    }
    std::erase_if(view->dataArray_, [&](const RelaNameMode& row) { return row.id == id; });
    view->YTableView_->reloadData();
  });
}

double RelaNameView::rowHeight(const RelaNameMode& post) {
  const double text = RelaNameTableCell::getContentTextHeight(post);
  double height = RelaNameTableCell::getCellHeight(post);
  height += post.content.empty() ? kEmptyTextHeight : text;
  if (text > RelaNameTableCell::kFoldHeight) height += kFoldRoom;
  height += RelaNameTableCell::mediaHeight(post);
  height += !post.praiselist.empty() || !post.commlist.empty() ? kListedGap : kUnlistedGap;
  if (base::intValue(post.commentNum) > kShownComments) height += kMoreComments;
  return height + kFixedParts;
}

int RelaNameView::numberOfSections(ui::TableView&) { return static_cast<int>(dataArray_.size()) + 1; }

std::shared_ptr<ui::TableViewCell> RelaNameView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == 0) {
    auto cell = table.dequeueReusableCell("cell");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Value1, "cell");
    return cell;
  }
  const RelaNameMode& post = dataArray_.at(static_cast<std::size_t>(path.section - 1));
  auto cell = RelaNameTableCell::create();
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  cell->setModel(post);
  cell->setIs_doctor(is_doctor_);
  cell->setIndexPath(path.section - 1);
  std::string nameLine = post.nickname;
  nameLine += "  ";
  nameLine += post.user.job;
  cell->setUpCountomCell(post, post.nickname, nameLine, post.userid);
  return cell;
}

std::optional<double> RelaNameView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // The doctor-of-interest strip is not shown yet: its row stays empty.
  if (path.section == 0) return 0.0;
  return rowHeight(dataArray_.at(static_cast<std::size_t>(path.section - 1)));
}

std::optional<double> RelaNameView::heightForHeaderInSection(ui::TableView&, int) { return kNoHeader; }

std::optional<double> RelaNameView::heightForFooterInSection(ui::TableView&, int section) {
  if (section == 0 && (isSelf_ || isNUll_)) return kNoGap;
  return kSectionGap;
}

void RelaNameView::scrollViewWillBeginDragging(ui::ScrollView&) {
  base::NotificationCenter::defaultCenter().post(keys::kScrollNotification);
}

void RelaNameView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
  base::NotificationCenter::defaultCenter().post(keys::kScrollEndNotification);
}

void RelaNameView::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != YTableView_.get()) return;
  commitView_->setHidden(true);
}
