#include "Circle/RelaNameDetailViewController.h"

#include "Circle/CircleFeedParts.h"
#include "Circle/CircleScreens.h"
#include "Circle/CircleTexts.h"
#include "Circle/RelaDetailCell.h"
#include "Circle/RelaNameTableCell.h"
#include "Circle/RelaNameView.h"
#include "Circle/RelaPraiseCell.h"
#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleKeys.h"
#include "Contacts/ContactsScreens.h"
#include "Tool/PlaceholderTextView.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "Tool/HudHelper.h"
#include "base/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
// The comment bar's room under the table.
constexpr double kBottomRoom = 107;
constexpr double kCommentGap = 2;
enum Section { kHeader = 0, kPraise = 1, kComments = 2 };
}  // namespace

RelaNameMode RelaNameDetailViewController::headerPost(const RelaNameDetailMode& post) {
  RelaNameMode header;
  header.id = post.id;
  header.commentNum = post.commentNum;
  header.is_praise = post.is_praise;
  header.url = post.url;
  header.type = post.type;
  header.level = post.level;
  header.praiseNum = post.praiseNum;
  header.createtime = post.createtime;
  header.hospital = post.hospital;
  header.nickname = post.nickname;
  header.content = post.content;
  header.subject = post.subject;
  header.userphoto = post.userphoto;
  header.userid = post.userid;
  header.relation = post.relation;
  header.imgs = post.imgs;
  header.minimgs = post.minimgs;
  header.share = post.share;
  header.user = post.user;
  return header;
}

void RelaNameDetailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(CircleTexts::kDetailTitle);
  auto weak = weakSelf<RelaNameDetailViewController>();
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(weak.lock()), CircleScreens::kDismissPhotoNotification, [weak](const base::Notification&) {
        if (auto screen = weak.lock()) screen->isDissPhoto_ = true;
      });
  const ui::Rect screen = ui::Screen::main().bounds();
  TableView_ = ui::TableView::create({0, 0, screen.width(), screen.height() - kBottomRoom}, ui::TableView::Style::Grouped);
  TableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  TableView_->setScrollsToTop(true);
  auto self = selfAs<RelaNameDetailViewController>();
  TableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(TableView_);
  pageOne_ = kFirstCommentPage;
  RelaNameView::CommentBar bar = RelaNameView::makeCommentBar(std::weak_ptr<ui::TextViewDelegate>(self));
  commitView_ = bar.view;
  commentTF_ = bar.input;
  commBtn_ = bar.send;
  commentTF_->setPlaceholder(CircleTexts::kCommentPlaceholder);
  commBtn_->addTarget(self, &RelaNameDetailViewController::btnClickAction, ui::Control::TouchUpInside);
  view()->addSubview(commitView_);
  refresh();
}

void RelaNameDetailViewController::viewWillAppear(bool animated) {
  if (isDissPhoto_)
    isDissPhoto_ = false;
  else
    requestConnection();
  BasicViewController::viewWillAppear(animated);
}

void RelaNameDetailViewController::refresh() {
  auto weak = weakSelf<RelaNameDetailViewController>();
  const auto pull = [weak](bool down) {
    auto screen = weak.lock();
    if (!screen) return;
    CircleFeed::pullComments(*screen->TableView_, down, [screen, down] {
      if (down) screen->pageOne_ = 1;
      screen->requestcommitList();
    });
  };
  TableView_->setRefreshHeader(ui::RefreshHeader::create([pull] { pull(true); }));
  TableView_->setRefreshFooter(ui::RefreshFooter::create([pull] { pull(false); }));
}

void RelaNameDetailViewController::requestConnection() {
  HudHelper::showMessageWaitetoView(view());
  const auto ticket = postRequests_.start();
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::dynamicRow(mode_.id, [weak, ticket](const ApiAnswer<CircleApi::Detail>& answer) {
    if (auto screen = weak.lock()) screen->postAnswered(ticket, answer);
  });
}

void RelaNameDetailViewController::postAnswered(RequestGeneration::Ticket ticket,
                                                const ApiAnswer<CircleApi::Detail>& answer) {
  HudHelper::hideHUDForView(view());
  if (!postRequests_.isLatest(ticket)) return;
  if (answer.isAccepted()) {
    model_ = answer.value().post;
    removeErrorView(view(), kNetworkErrorTag);
    TableView_->setHidden(false);
    commitView_->setHidden(false);
    TableView_->reloadData();
    return;
  }
  // A failed reload keeps the post shown.
  if (isShown()) return;
  addSubviewWithNoData(view(), kNetworkErrorTag);
  TableView_->setHidden(true);
  commitView_->setHidden(true);
}

void RelaNameDetailViewController::requestcommitList() {
  const auto ticket = pageRequests_.start();
  const int page = pageOne_;
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::commentPage(mode_.id, mode_.id, page,
                         [weak, ticket, page](const ApiAnswer<std::vector<CommentSecondModel>>& answer) {
                           auto screen = weak.lock();
                           if (!screen || !screen->pageRequests_.isLatest(ticket)) return;
                           if (!answer.isAccepted()) return CircleFeed::endRefreshing(*screen->TableView_);
                           CircleFeed::takeCommentPage(screen->model_, page, answer.value(), screen->pageOne_,
                                                       *screen->TableView_, false);
                         });
}

int RelaNameDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
  if (!isShown()) return 0;
  if (section == kHeader) return 1;
  if (section == kPraise) return model_.praiselist.empty() ? 0 : 1;
  return static_cast<int>(model_.commlist.size());
}

std::shared_ptr<ui::TableViewCell> RelaNameDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
  if (path.section == kHeader) {
    const RelaNameMode post = headerPost(model_);
    auto cell = RelaNameTableCell::create();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setDelegate(std::weak_ptr<relaNameTableCellDelegate>(selfAs<RelaNameDetailViewController>()));
    cell->setModel(post);
    cell->setIs_doctor(model_.is_doctor);
    std::string nameLine = post.nickname;
    nameLine += "  ";
    nameLine += post.user.job;
    cell->setUpCountomCell(post, post.nickname, nameLine, post.userid);
    // The comments stand in the page's own rows.
    if (const auto& more = cell->moreComments()) more->setHidden(true);
    return cell;
  }
  if (path.section == kPraise) {
    auto praise = RelaPraiseCell::cellWithTableView(table);
    praise->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    praise->setDetaMode(model_);
    praise->setIsDetail(true);
    praise->initThePraiseUser(model_.praiselist, model_.praiseNum);
    return praise;
  }
  const CommentSecondModel& comment = model_.commlist.at(static_cast<std::size_t>(path.row));
  auto row = RelaDetailCell::cellWithTableView(table);
  row->setCommMode(comment);
  row->setIndexPath(path.row);
  row->setIsTouser(!comment.touser.userid.empty());
  row->relaNameDetailView(comment);
  return row;
}

std::optional<double> RelaNameDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == kHeader) {
    RelaNameMode header = headerPost(model_);
    header.commentNum.clear();
    return RelaNameView::rowHeight(header);
  }
  if (path.section == kPraise) {
    RelaNameMode praised = headerPost(model_);
    praised.praiselist = model_.praiselist;
    return RelaPraiseCell::getPraiseCellHeight(praised);
  }
  return RelaDetailCell::getCellHeightComment(model_.commlist.at(static_cast<std::size_t>(path.row))) + kCommentGap;
}

void RelaNameDetailViewController::requestPraiseListConnection(const std::string& dynamicId,
                                                                 const std::string& toUserId, long) {
  if (dynamicId != model_.id) return;
  const auto apply = [](RelaNameDetailMode& post) {
    RelaNameMode praised = headerPost(post);
    praised.praiselist = post.praiselist;
    RelaNameView::togglePraise(praised);
    post.praiselist = std::move(praised.praiselist);
    post.praiseNum = praised.praiseNum;
    post.is_praise = praised.is_praise;
  };
  apply(model_);
  TableView_->reloadData();
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::praise(CircleApi::Feed::RealName, dynamicId, toUserId, {},
                    [weak, dynamicId, apply](const ApiAnswer<bool>& answer) {
                      auto screen = weak.lock();
                      if (!screen || answer.isAccepted() || screen->model_.id != dynamicId) return;
                      // The server did not take it: the page shows what it has.
                      apply(screen->model_);
                      screen->TableView_->reloadData();
                    });
}

void RelaNameDetailViewController::deleteUserInforDynamicID(const std::string&, const RelaNameMode&) {
  if (deleteThisMe_) deleteThisMe_(mode_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RelaNameDetailViewController::pushAddFirendViewController(const std::string& userId) {
  if (auto navigation = navigationController()) navigation->pushViewController(ContactsScreens::inputAuth(userId), true);
}

void RelaNameDetailViewController::commentListCommentUserTD(const std::string&, const std::string&,
                                                              const std::string&, const std::string&,
                                                              const std::string&, const std::string&, long) {
  commentID_.clear();
  TouserID_.clear();
  ToUserNickName_.clear();
  commentTF_->setPlaceholder(CircleTexts::kCommentPlaceholder);
  commentTF_->becomeFirstResponder();
}

void RelaNameDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (path.section != kComments) return;
  services::Analytics::shared()->event(CircleKeys::kCommentNameEvent);
  if (DoctorIdenTool::doctorOrStudent() == 0) {
    presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
    return;
  }
  const CommentSecondModel comment = model_.commlist.at(static_cast<std::size_t>(path.row));
  if (comment.user.userid == DoctorInfo::doctorInfo().pid) {
    auto alert = ui::AlertView::create("", CircleTexts::kDeleteCommentPrompt, {}, CircleTexts::kCancel,
                                       {CircleTexts::kDelete});
    auto weak = weakSelf<RelaNameDetailViewController>();
    const std::string id = comment.id;
    alert->setClickedButtonBlock([weak, id](int buttonIndex) {
      if (auto screen = weak.lock(); screen && buttonIndex == 1) screen->deleteComment(id);
    });
    alert->show();
    return;
  }
  TouserID_ = comment.user.userid;
  ToUserNickName_ = comment.user.nickname;
  commentID_ = comment.id;
  commentTF_->setPlaceholder(base::text::format(CircleTexts::kReplyPlaceholderFormat, ToUserNickName_.c_str()));
  commentTF_->becomeFirstResponder();
}

void RelaNameDetailViewController::deleteComment(const std::string& commentId) {
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::commentDel(commentId, [weak, commentId](const ApiAnswer<bool>& answer) {
    auto screen = weak.lock();
    if (!screen || !answer.isAccepted()) return;
    // The comment chosen, wherever a refresh has moved it; nothing when it has gone.
    if (std::erase_if(screen->model_.commlist, [&](const CommentSecondModel& c) { return c.id == commentId; }) == 0)
      return;
    screen->model_.commentNum =
        std::to_string(std::max<long long>(0, base::integerValue(screen->model_.commentNum) - 1));
    screen->TableView_->reloadData();
  });
}

void RelaNameDetailViewController::btnClickAction(ui::Button&) {
  if (!RelaNameView::acceptsComment(*commentTF_)) return;
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  CircleApi::Comment comment;
  comment.userid = doctor.pid;
  comment.touserid = TouserID_;
  comment.dynamicid = model_.id.empty() ? mode_.id : model_.id;
  comment.content = commentTF_->text();
  comment.commentid = commentID_;
  const std::string addressee = ToUserNickName_;
  commentTF_->resignFirstResponder();
  services::Analytics::shared()->event(CircleKeys::kCommentEvent);
  HudHelper::showMessageWaitetoView(view());
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::comment(CircleApi::Feed::RealName, comment, [weak, comment, addressee](const ApiAnswer<std::string>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    HudHelper::hideHUDForView(screen->view());
    if (!answer.isAccepted() || screen->model_.id != comment.dynamicid) return;
    const DoctorInfo doctor = DoctorInfo::doctorInfo();
    CommentSecondModel made;
    made.id = answer.value();
    made.user.userid = doctor.pid;
    made.user.nickname = doctor.realname;
    made.touser.userid = comment.touserid;
    made.touser.nickname = addressee;
    // The text that went out, whatever the input holds now.
    made.content = comment.content;
    screen->model_.commlist.push_back(std::move(made));
    screen->model_.commentNum = std::to_string(base::integerValue(screen->model_.commentNum) + 1);
    screen->commentTF_->setText({});
    screen->commentID_.clear();
    screen->TouserID_.clear();
    screen->ToUserNickName_.clear();
    screen->commentTF_->setPlaceholder(CircleTexts::kCommentPlaceholder);
    screen->TableView_->reloadData();
  });
}

// ---- Sharing ----

void RelaNameDetailViewController::shareThisMessage(const RelaNameMode&) { shareAction(); }

void RelaNameDetailViewController::shareAction() {
  if (commentTF_) commentTF_->resignFirstResponder();
  CircleFeed::sharePage(selfAs<RelaNameDetailViewController>(), model_);
}
