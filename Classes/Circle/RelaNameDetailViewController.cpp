/*
 * Runs the page of a single post: it loads the post, lays it out as a table and carries out
 * praise, comments, answers, deletion and sharing. The post the page was opened with, mode_, names
 * what to load; the answer fills model_, and the table's callbacks read model_ alone, so a change
 * shows only after a reload. Section 0 carries the head and the praise names, and comment n stands
 * in section n + 1. Taps on praise and send wait in a short timer before the request goes out.
 * Answers arrive through weak references and check that the page, and mostly the post, is still
 * the one asked about.
 */
#include "Circle/RelaNameDetailViewController.h"

#include <algorithm>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleCommentPages.h"
#include "Circle/CircleCommentSends.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CirclePostParts.h"
#include "Circle/CirclePostShare.h"
#include "Circle/CircleScreens.h"
#include "Circle/CircleTexts.h"
#include "Circle/PhotoContainer.h"
#include "Circle/PostPictures.h"
#include "Circle/RelaDetailCell.h"
#include "Circle/RelaNameDetailHeaderView.h"
#include "Circle/RelaNameView.h"
#include "Circle/RelaPraiseCell.h"
#include "Contacts/ContactsScreens.h"
#include "Mine/MineScreens.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SendFate.h"
#include "Tool/UIImageZV.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
// The comment bar's room under the table.
constexpr double kBottomRoom = 107;
// Given to the comment sections, which have no header view: too small to see, yet not zero.
constexpr double kNoHeader = 0.000001;
constexpr double kIconSide = 30;
constexpr double kPraiseRowRoom = 10;
constexpr double kPraiseMeasureInset = 26;
constexpr double kFontSize = 14;
constexpr int kNobodySignedIn = 0;
constexpr double kMessageSeconds = 0.5;
// The alerts here have a cancel button and one other, and the other answers with index 1.
constexpr int kConfirmButton = 1;
constexpr int kManyPraises = 6;
// The relation comes as text: "1" opens the card as a friend's, "0" as a stranger's, and other
// text opens no card.
constexpr const char* kFriendFlag = "1";
constexpr const char* kStrangerFlag = "0";
constexpr const char* kAskedImage = "addPic2.png";
constexpr const char* kPraiseSeparator = ",";
const ui::Color kTableColour = ui::Color::rgba(0.95, 0.95, 0.95, 1);
}  // namespace

// The list decides first and the count after: an empty list takes no room, whatever praiseNum
// says. With names in the list and a praiseNum of "0" the row is 10 high. With "3" it is the
// height of the joined names, measured 26 narrower than the screen, plus 10.
double RelaNameDetailViewController::getPraiseCellHeight(const RelaNameDetailMode& post) {
  if (post.praiselist.empty()) return 0;
  std::string measured = RelaPraiseCell::measuringText(post.praiselist, kPraiseSeparator);
  const int count = base::intValue(post.praiseNum);
  // From 6 praises on, the measured text also goes through withMeasuredCount, so that the height
  // allows for the count in the row: "5" measures the names alone, "6" the names with it.
  if (count >= kManyPraises)
    measured = RelaPraiseCell::withMeasuredCount(measured);
  else if (count < 1)
    return kPraiseRowRoom;
  return CircleMeasure::sizeWithString(measured, kFontSize, CircleMeasure::screenWidth() - kPraiseMeasureInset).height +
         kPraiseRowRoom;
}

// ---- Building and loading ----

void RelaNameDetailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The page starts under the navigation bar: the bar at the bottom then meets the screen's
  // edge, and the head's top-right button is not covered.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(circleTexts::kDetailTitle);
  observe();
  const ui::Rect screen = ui::Screen::main().bounds();
  // The table ends 107 above the bottom of the screen, where the comment bar has its place.
  TableView_ =
      ui::TableView::create({0, 0, screen.width(), screen.height() - kBottomRoom}, ui::TableView::Style::Grouped);
  TableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  TableView_->setBackgroundColor(kTableColour);
  TableView_->setScrollsToTop(true);
  auto self = selfAs<RelaNameDetailViewController>();
  TableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(TableView_);
  // Sets the paging to the state it has right after a post came, the same call that postAnswered
  // makes for every post it accepts.
  CircleFeed::takeWithPost(paging_);
  bar_ = CircleCommentBar::create(self);
  bar_->input()->setPlaceholder(circleTexts::kCommentPlaceholder);
  view()->addSubview(bar_->view());
  auto weak = weakSelf<RelaNameDetailViewController>();
  // The id is looked up at each call and not copied here, because model_ is still empty now and is
  // replaced with every load. A page that is gone gives an empty id.
  CircleCommentSends::watchEdits(CircleApi::Feed::RealName, bar_->input(), [weak] {
    auto screen = weak.lock();
    return screen ? screen->model_.id : std::string();
  });
  // Only attaches the pull controls. The first load of the post comes from viewWillAppear.
  refresh();
  // Never seen: the view exists so that openProfileEditor can load the doctor's photo into it and
  // hand its image on.
  userIcon_ = ui::ImageView::create({0, 0, kIconSide, kIconSide});
  userIcon_->setHidden(true);
  view()->addSubview(userIcon_);
}

// Registers the page under a weak owner, and the handlers lock a weak reference too, so the center
// does not keep the page alive. didReceiveMemoryWarning takes the registrations off again, and the
// viewDidLoad that follows a rebuilt view calls this anew; without that removal each notice would
// be handled twice.
void RelaNameDetailViewController::observe() {
  auto weak = weakSelf<RelaNameDetailViewController>();
  const std::weak_ptr<void> owner(weak.lock());
  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(owner, CircleScreens::kDismissPhotoNotification, [weak](const base::Notification&) {
    if (auto screen = weak.lock()) screen->isDissPhoto_ = true;
  });
  center.addObserver(owner, ui::Keyboard::kWillShowNotification, [weak](const base::Notification& notice) {
    if (auto screen = weak.lock()) screen->keyboardShow(notice);
  });
  center.addObserver(owner, ui::Keyboard::kWillHideNotification, [weak](const base::Notification& notice) {
    if (auto screen = weak.lock()) screen->keyboardHide(notice);
  });
}

void RelaNameDetailViewController::viewWillAppear(bool animated) {
  // Every showing loads the post again, also a return from a pushed screen. The exception is the
  // showing after the photo notification: the flag skips that one load and is cleared at once, so
  // the next showing loads as usual.
  if (isDissPhoto_)
    isDissPhoto_ = false;
  else
    requestConnection();
  BasicViewController::viewWillAppear(animated);
}

void RelaNameDetailViewController::didReceiveMemoryWarning() {
  BasicViewController::didReceiveMemoryWarning();
  // A page whose view is in a window keeps everything; the release below is for a page that is
  // loaded but covered.
  if (!isViewLoaded() || view()->window()) return;
  // Answers on their way find no views: the next showing loads the post again.
  base::NotificationCenter::defaultCenter().removeObserver(this);
  postRequests_.drop();
  paging_.drop();
  // The delayed praise and send must not fire after this point: showPraise uses TableView_ and
  // sendPrepared uses bar_ without testing them for null.
  for (auto* timer : {&praiseTimer_, &sendTimer_})
    if (*timer) (*timer)->invalidate();
  TableView_.reset();
  bar_.reset();
  userIcon_.reset();
  // With no head kept, the next table asks for a new one and sets its targets again. The post in
  // model_ stays in memory.
  backGroundView_.reset();
  setView(nullptr);
}

// Both pulls share one closure: down (true) asks for the first comment page, up (false) for the
// next. It captures the page weakly because the table, which the page owns, holds the closure
// through its header and footer; a strong capture would keep both alive for good.
void RelaNameDetailViewController::refresh() {
  auto weak = weakSelf<RelaNameDetailViewController>();
  const auto pull = [weak](bool down) {
    auto screen = weak.lock();
    if (!screen) return;
    CircleFeed::pullComments(*screen->TableView_, down, [screen, down] {
      screen->requestcommitList(down);
    });
  };
  TableView_->setRefreshHeader(ui::RefreshHeader::create([pull] { pull(true); }));
  TableView_->setRefreshFooter(ui::RefreshFooter::create([pull] { pull(false); }));
}

void RelaNameDetailViewController::requestConnection() {
  HudHelper::showMessageWaitetoView(view());
  // The ticket marks this load as the latest, so that an answer to an earlier one can be told
  // apart when it comes late.
  const auto ticket = postRequests_.start();
  auto weak = weakSelf<RelaNameDetailViewController>();
  // Asks by the id the page was opened with, since model_ has none before the first answer.
  CircleApi::dynamicRow(mode_.id, [weak, ticket](const ApiAnswer<CircleApi::Detail>& answer) {
    if (auto screen = weak.lock()) screen->postAnswered(ticket, answer);
  });
}

void RelaNameDetailViewController::postAnswered(RequestGeneration::Ticket ticket,
                                                const ApiAnswer<CircleApi::Detail>& answer) {
  // When two loads overlap, the answer to the first ends here, before the waiting message is
  // hidden, so the message stays until the second has answered.
  if (!postRequests_.isLatest(ticket)) return;
  HudHelper::hideHUDForView(view());
  if (answer.isAccepted()) {
    // The post comes with its first comment page: later pages start over after it, and a
    // page on its way would land after the wrong comments.
    model_ = answer.value().post;
    // Has to follow the assignment to model_, whose id it uses to find the text kept for this
    // post.
    offerKept();
    CircleFeed::takeWithPost(paging_);
    CircleFeed::endRefreshing(*TableView_);
    removeErrorView(view(), kNetworkErrorTag);
    TableView_->setHidden(false);
    bar_->view()->setHidden(false);
    TableView_->reloadData();
    return;
  }
  // A failed reload keeps the post shown.
  if (isShown()) return;
  // Reached only when no post has been shown yet: the error view takes the place of the table and
  // the bar, and the next accepted answer removes it and brings both back.
  addSubviewWithNoData(view(), kNetworkErrorTag);
  TableView_->setHidden(true);
  bar_->view()->setHidden(true);
}

void RelaNameDetailViewController::requestcommitList(bool firstPage) {
  // The request carries its page number and also serves as its ticket: arrived() turns away a page
  // that was asked for before the paging started over.
  const ListPaging::Request request = firstPage ? paging_.first() : paging_.next();
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::commentPage(
      mode_.id, mode_.id, request.page, [weak, request](const ApiAnswer<CircleApi::CommentPage>& answer) {
        auto screen = weak.lock();
        if (!screen || !screen->paging_.arrived(request)) return;
        // A refused page only stops the pull animation. The comments already there stay.
        if (!answer.isAccepted()) return CircleFeed::endRefreshing(*screen->TableView_);
        // The praises stand in section 0, a comment in each section after.
        CircleFeed::takeCommentPage(screen->model_, request, answer.value().comments, screen->paging_, *screen->TableView_,
                                    false, 1);
      });
}

// ---- The table ----

int RelaNameDetailViewController::numberOfSections(ui::TableView&) {
  // Three comments make four sections. Section 0 exists even without praise or comments, because
  // the head hangs on it as its header.
  return static_cast<int>(model_.commlist.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> RelaNameDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
  auto weak = weakSelf<RelaNameDetailViewController>();
  // Handed to the praise row and the comment rows alike. The rows give the id as a number while
  // openCard takes text, hence the conversion.
  const auto nameCard = [weak](long long userid, const std::string& friendFlag) {
    if (auto screen = weak.lock()) screen->openCard(std::to_string(userid), friendFlag);
  };
  if (path.section == 0) {
    auto praise = RelaPraiseCell::cellWithTableView(table);
    praise->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    praise->setBackgroundColor(ui::Color::whiteColor());
    praise->setDetaMode(model_);
    praise->setIsDetail(true);
    praise->setUserInfor(nameCard);
    if (!model_.praiselist.empty()) praise->initThePraiseUser(model_.praiselist, model_.praiseNum);
    return praise;
  }
  // Section 1 shows comment 0. at() throws for a section beyond the list, where plain indexing
  // would read outside it.
  const CommentSecondModel& comment = model_.commlist.at(static_cast<std::size_t>(path.section - 1));
  auto row = RelaDetailCell::cellWithTableView(table);
  row->setCommMode(comment);
  row->setDetail(nameCard);
  // A comment that names an addressee is an answer to that doctor; one with an empty touser id
  // speaks to the post.
  row->setIsTouser(!comment.touser.userid.empty());
  row->relaNameDetailView(comment);
  return row;
}

// Takes the post as an argument and does not read model_, so it can measure one that is not on the
// page. Section 0 is the praise row. With two comments, section 2 gives comment 1 its height plus
// the gap, and section 3 lies past the list and gives 0.
double RelaNameDetailViewController::rowHeight(const RelaNameDetailMode& post, int section) {
  if (section == 0) return getPraiseCellHeight(post);
  const auto at = static_cast<std::size_t>(section - 1);
  if (at >= post.commlist.size()) return 0;
  return RelaDetailCell::getCellHeightComment(post.commlist[at]) + kCommentGap;
}

std::optional<double> RelaNameDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return rowHeight(model_, path.section);
}

std::optional<double> RelaNameDetailViewController::heightForHeaderInSection(ui::TableView&, int section) {
  if (section != 0) return kNoHeader;
  return RelaNameDetailHeaderView::heightFor(model_);
}

// Asked again with every reload. The head shown before is offered for reuse, and only a newly made
// one goes through the wiring below; adding targets to a kept head again would risk running an
// action twice for one tap.
std::shared_ptr<ui::View> RelaNameDetailViewController::viewForHeaderInSection(ui::TableView&, int section) {
  if (section != 0) return nullptr;
  auto header = RelaNameDetailHeaderView::showing(backGroundView_, model_, offersDeletion());
  setTitle(circleTexts::kDetailTitle);
  // A kept head has its targets already.
  if (header == backGroundView_) return header;
  auto self = selfAs<RelaNameDetailViewController>();
  for (const auto& author : {header->photoButton(), header->nameButton()})
    author->addTarget(self, &RelaNameDetailViewController::goUserInfonMationView, ui::Control::TouchUpInside);
  header->deleteButton()->addTarget(self, &RelaNameDetailViewController::deleteButtonAction,
                                    ui::Control::TouchUpInside);
  // Null for a text short enough to need no switch.
  if (const auto& fold = header->allTextButton())
    fold->addTarget(self, &RelaNameDetailViewController::ScanAllTextbtnClick, ui::Control::TouchUpInside);
  const FeedActionBar::Bar& bar = header->bar();
  // The three buttons share one action, which tells them apart by their tags.
  for (const auto& button : {bar.praButton, bar.commmitButton, bar.shareButton})
    button->addTarget(self, &RelaNameDetailViewController::btnClickAction, ui::Control::TouchUpInside);
  auto weak = weakSelf<RelaNameDetailViewController>();
  if (const auto& card = header->linkCard()) {
    auto tap = ui::TapGestureRecognizer::create();
    // The page owns the head and the head owns this closure, so a strong reference to the page
    // would form a cycle that never frees either.
    tap->addAction([weak](ui::GestureRecognizer&) {
      if (auto screen = weak.lock()) screen->tapClick();
    });
    card->addGestureRecognizer(tap);
  }
  if (const auto& grid = header->photoC())
    grid->setTileTapped([weak](int tileTag) {
      if (auto screen = weak.lock()) screen->imageTapAction(tileTag);
    });
  // Kept for the next reload to compare with, for showPraise to update in place and for
  // imageTapAction to find the picture grid.
  backGroundView_ = header;
  return header;
}

std::optional<double> RelaNameDetailViewController::heightForFooterInSection(ui::TableView&, int) {
  return kFooterHeight;
}

std::shared_ptr<ui::View> RelaNameDetailViewController::viewForFooterInSection(ui::TableView&, int) {
  // Without praises and comments there is no white strip, though the footer keeps its height.
  if (model_.commlist.empty() && model_.praiselist.empty()) return nullptr;
  auto footer = ui::View::create({0, 0, CircleMeasure::screenWidth(), kFooterHeight});
  footer->setBackgroundColor(ui::Color::whiteColor());
  return footer;
}

// A tap on a comment means one of two things: on the doctor's own it offers deletion, on another's
// it starts an answer. The tests run in order, so without a network even a tap on the praise row
// is told so, and a visitor is sent to the login before any comment is acted on.
void RelaNameDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (path.section == 0) return;
  const auto at = static_cast<std::size_t>(path.section - 1);
  if (at >= model_.commlist.size()) return;
  services::Analytics::shared()->event(circleKeys::kCommentNameEvent);
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return presentLogin();
  const CommentSecondModel comment = model_.commlist[at];
  if (comment.user.userid == DoctorInfo::doctorInfo().pid) {
    // A comment without an id as the server gives them cannot be deleted.
    if (!CircleFeed::isServerId(comment.id)) return;
    // The alert answers later and carries only its tag, so the id waits here until
    // clickedButtonAtIndex reads it.
    DeletecommentID_ = comment.id;
    return showMessage(circleTexts::kDeleteCommentPrompt, circleKeys::kDeleteCommentAlertTag);
  }
  // The addressee, the name and the comment's id stay in members until sendPrepared uses them.
  // They belong together: changing one without the others would send the answer under the wrong
  // comment or name.
  TouserID_ = comment.user.userid;
  ToUserNickName_ = comment.user.nickname;
  commentID_ = comment.id;
  bar_->input()->setPlaceholder(base::text::format(circleTexts::kReplyPlaceholderFormat, ToUserNickName_.c_str()));
  // True stands for an answer to a comment, false for a comment on the post itself.
  isComment_ = true;
  bar_->input()->becomeFirstResponder();
}

void RelaNameDetailViewController::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  // The comparison leaves out other scroll views that report here, so that only scrolling the
  // table puts the keyboard away.
  if (&scrollView == TableView_.get()) bar_->input()->resignFirstResponder();
}

// ---- The head's controls ----

bool RelaNameDetailViewController::offersDeletion() const {
  // Deletion needs a callback to hand the post to and an id of the server's kind. The head asks
  // this before showing the button, and the tap and the alert's answer ask it again.
  return static_cast<bool>(deleteThisMe_) && CircleFeed::isServerId(mode_.id);
}

// The flag is text: "0" reads as 0 and counts as incomplete, "1" as complete.
bool RelaNameDetailViewController::profileIncomplete() const { return base::intValue(model_.is_doctor) == 0; }

void RelaNameDetailViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  // Callers pass on what a screen factory returns without testing it; a null screen is dropped
  // here.
  if (!screen) return;
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void RelaNameDetailViewController::presentLogin() {
  presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

void RelaNameDetailViewController::openCard(const std::string& userid, const std::string& friendFlag) {
  if (friendFlag != kFriendFlag && friendFlag != kStrangerFlag) return;
  push(ContactsScreens::doctorCard(userid, friendFlag == kFriendFlag));
}

void RelaNameDetailViewController::goUserInfonMationView(ui::Button& button) {
  if (!button.isSelected()) getFriendList();
}

void RelaNameDetailViewController::getFriendList() {
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return presentLogin();
  auto weak = weakSelf<RelaNameDetailViewController>();
  // Copied before the question goes out, so the card that opens belongs to the author who was
  // asked about, even if a reload replaces model_ in the meantime.
  const std::string userid = model_.userid;
  friends_.ask(userid, weak, [weak, userid](const std::string& friendFlag) {
    if (auto screen = weak.lock()) screen->openCard(userid, friendFlag);
  });
}

void RelaNameDetailViewController::tapClick() { push(CirclePost::linkCardPage(model_.share)); }

// Suppose isSelect is true: the tap sets isScanAll to true, the reload shows the whole text, and
// isSelect becomes false, so the next tap folds it again. The flags live in a shared instance, so
// the choice also holds for other posts.
void RelaNameDetailViewController::ScanAllTextbtnClick(ui::Button&) {
  auto flags = BoolEstance::sharedInstance();
  const bool expand = flags->isSelect();
  flags->setIsScanAll(expand);
  TableView_->reloadData();
  // Comes after the reload on purpose of order: heightFor records the same flag while the head is
  // measured, and the value for the next tap has to be the last one written.
  flags->setIsSelect(!expand);
}

void RelaNameDetailViewController::imageTapAction(int tileTag) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (!pictures_) pictures_ = std::make_shared<PostPictures>();
  // The pictures opened are those of imgs, while the grid shows the small ones; the tag says which
  // tile was tapped. The opener is made at the first tap and kept for later ones.
  pictures_->open(model_.imgs, backGroundView_ ? backGroundView_->photoC() : nullptr, tileTag, true);
}

void RelaNameDetailViewController::deleteButtonAction(ui::Button& button) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return presentLogin();
  // One button does two jobs: on the doctor's own post it asks about deletion, on any other it
  // leads to a friend request. The test for an empty userid keeps a post without an author from
  // matching an empty pid and passing for the doctor's own.
  if (!model_.userid.empty() && model_.userid == DoctorInfo::doctorInfo().pid) {
    if (offersDeletion()) showMessage(circleTexts::kDeletePostPrompt, kDeletePostAlertTag);
    return;
  }
  button.setBackgroundImage(ui::Image::named(kAskedImage), ui::Control::Normal);
  services::Analytics::shared()->event(circleKeys::kAddFriendEvent);
  push(ContactsScreens::inputAuth(model_.userid));
}

void RelaNameDetailViewController::showMessage(const std::string& message, int tag) {
  auto alert =
      ui::AlertView::create("", message, std::weak_ptr<ui::AlertViewDelegate>(selfAs<RelaNameDetailViewController>()),
                            circleTexts::kCancel, {circleTexts::kDelete});
  alert->setTag(tag);
  alert->show();
}

void RelaNameDetailViewController::showProfileAlert(bool praise) {
  auto alert = ui::AlertView::create("", CirclePost::profileNeeded(praise),
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<RelaNameDetailViewController>()),
                                     circleTexts::kCancel, {circleTexts::kCompleteProfile});
  alert->setTag(circleKeys::kProfileAlertTag);
  alert->show();
}

// All alerts of the page answer here and are told apart by tag. Cancelling does nothing, and the
// id or text noted before stays as it is.
void RelaNameDetailViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (buttonIndex != kConfirmButton) return;
  if (alertView.tag() == circleKeys::kDeleteCommentAlertTag) return deleteComment(DeletecommentID_);
  if (alertView.tag() == circleKeys::kProfileAlertTag) return openProfileEditor();
  if (alertView.tag() != kDeletePostAlertTag || !offersDeletion()) return;
  // The page sends no deletion request itself: it hands the post it was opened with to the
  // callback and then leaves. The test above matters because an empty callback must not be called.
  deleteThisMe_(mode_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RelaNameDetailViewController::openProfileEditor() {
  const PersonalInfo info = PersonalInfo::personalInfo();
  userIconLoader_.setImageWithURL(userIcon_, info.photo, UIImageZV::imageWithName(circleKeys::kPhotoPlaceholder));
  // The push does not wait for the photo: the editor receives the image the view holds at this
  // moment, which can still be the placeholder.
  push(MineScreens::profileEditor(info, userIcon_->image()));
}

// ---- Praise, comments and answers ----

void RelaNameDetailViewController::btnClickAction(ui::Button& button) {
  const bool visitor = DoctorIdenTool::doctorOrStudent() == kNobodySignedIn;
  switch (button.tag()) {
    case circleKeys::kPraiseButtonTag: {
      // Praise shows at once, without the network test.
      if (visitor) return presentLogin();
      if (profileIncomplete()) return showProfileAlert(true);
      // Each tap cancels the one still waiting, so three quick taps, each within kTapDelay of the
      // one before, turn the praise once and send one request.
      if (praiseTimer_) praiseTimer_->invalidate();
      auto weak = weakSelf<RelaNameDetailViewController>();
      praiseTimer_ = base::dispatch::after(kTapDelay, [weak] {
        if (auto screen = weak.lock()) screen->todoSomething();
      });
      return;
    }
    case circleKeys::kCommentButtonTag:
      services::Analytics::shared()->event(circleKeys::kCommentNameEvent);
      if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
      if (visitor) return presentLogin();
      if (profileIncomplete()) return showProfileAlert(false);
      return openInput();
    case circleKeys::kShareButtonTag:
      // Sharing asks for a network but for neither a login nor a complete profile.
      if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
      return shareAction();
    case circleKeys::kSendCommentTag: {
      if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
      if (visitor) return presentLogin();
      // An empty text ends the answer being written; a blank one keeps it. The profile is
      // asked for only of a text that is there, before its length.
      const std::string text = bar_->input()->text();
      if (text.empty() || NSStringZV::empty(text)) {
        if (bar_->check(kMessageSeconds) == CircleCommentBar::Check::Empty)
          isComment_ = false;
        return;
      }
      if (profileIncomplete()) return showProfileAlert(false);
      if (bar_->check(kMessageSeconds) != CircleCommentBar::Check::Accepted) return;
      const bool answer = isComment_;
      isComment_ = false;
      if (sendTimer_) sendTimer_->invalidate();
      auto weak = weakSelf<RelaNameDetailViewController>();
      sendTimer_ = base::dispatch::after(kTapDelay, [weak, answer] {
        if (auto screen = weak.lock()) screen->sendPrepared(answer);
      });
      return;
    }
    default:
      return;
  }
}

// Starts a comment on the post: the text and the addressee left by an earlier tap on a comment go.
// commentID_ can keep its old value, since sendPrepared passes it on only for an answer.
void RelaNameDetailViewController::openInput() {
  isComment_ = false;
  TouserID_.clear();
  ToUserNickName_.clear();
  bar_->input()->setText({});
  bar_->input()->setPlaceholder(circleTexts::kCommentPlaceholder);
  bar_->input()->becomeFirstResponder();
}

void RelaNameDetailViewController::offerKept() {
  // A reload can come while the doctor is writing, and text already in the input must not be
  // replaced by a kept one.
  if (!bar_->input()->text().empty()) return;
  auto weak = weakSelf<RelaNameDetailViewController>();
  const std::string dynamicId = model_.id;
  CircleCommentSends::offerIn(
      CircleApi::Feed::RealName, dynamicId, bar_,
      [weak, dynamicId](const CircleCommentSends::Offer&) {
        auto screen = weak.lock();
        return screen && screen->model_.id == dynamicId;
      },
      [weak](const CircleCommentSends::Offer& offer) {
        auto screen = weak.lock();
        // A kept text without an addressee was a comment on the post and needs nothing more. For
        // an answer, the members are set as a tap on that comment would set them, so sending works
        // the same way.
        if (!screen || offer.touserid.empty()) return;
        screen->TouserID_ = offer.touserid;
        screen->ToUserNickName_ = offer.toName;
        screen->commentID_ = offer.commentid;
        screen->bar_->input()->setPlaceholder(
            base::text::format(circleTexts::kReplyPlaceholderFormat, screen->ToUserNickName_.c_str()));
        screen->isComment_ = true;
      });
}

void RelaNameDetailViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  // The bar is null once a memory warning has released the views.
  if (bar_) CircleCommentSends::leftEmpty(CircleApi::Feed::RealName, model_.id, bar_->input()->text());
}

// For a comment on the post, the addressee and the comment id are passed empty and not taken from
// the members, which may still hold those of an earlier answer.
void RelaNameDetailViewController::sendPrepared(bool answer) {
  sendTimer_.reset();
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (answer)
    commentListCommentUserTD(pid, TouserID_, model_.id, bar_->comment(), commentID_);
  else
    commentListCommentUserTD(pid, {}, model_.id, bar_->comment(), {});
  bar_->input()->resignFirstResponder();
}

void RelaNameDetailViewController::commentListCommentUserTD(const std::string& userId, const std::string& toUserId,
                                                            const std::string& dynamicId, const std::string& content,
                                                            const std::string& commitId) {
  services::Analytics::shared()->event(circleKeys::kCommentEvent);
  HudHelper::showMessageWaitetoView(view());
  CircleApi::Comment comment;
  comment.userid = userId;
  comment.touserid = toUserId;
  comment.dynamicid = dynamicId;
  comment.content = content;
  comment.commentid = commitId;
  // Fixed before sending: by the time the answer comes, ToUserNickName_ may name someone else or
  // be empty, and the new row has to show the doctor this comment was sent to.
  const std::string addressee = toUserId.empty() ? std::string() : ToUserNickName_;
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleCommentSends::send(CircleApi::Feed::RealName, comment, addressee,
                     [weak, comment, addressee](std::optional<ApiAnswer<std::string>> heard) {
                       auto screen = weak.lock();
                       // The page can outlive its views after a memory warning, and everything
                       // below touches them.
                       if (!screen || !screen->isViewLoaded()) return;
                       HudHelper::hideHUDForView(screen->view());
                       if (!heard) return;
                       const ApiAnswer<std::string>& answer = *heard;
                       // A refusal is told where it was sent; no answer was told already.
                       if (sendFateOf(answer) == SendFate::NotTaken)
                         ScreenMessage::showMessage(CircleCommentSends::refusal(answer));
                       // The comment is added only to the post it was written for.
                       if (!answer.isAccepted() || screen->model_.id != comment.dynamicid) return;
                       const DoctorInfo doctor = DoctorInfo::doctorInfo();
                       CommentSecondModel made;
                       // An accepted answer carries the new comment's id. With it, the doctor can
                       // tap the row and delete the comment without loading the post first.
                       made.id = answer.value();
                       made.user.userid = doctor.pid;
                       made.user.nickname = doctor.realname;
                       made.touser.userid = comment.touserid;
                       made.touser.nickname = addressee;
                       // The text that went out, whatever the input holds now.
                       made.content = comment.content;
                       screen->model_.commlist.push_back(std::move(made));
                       // The count goes up with the list, without asking the server: "9" becomes
                       // "10".
                       screen->model_.commentNum = std::to_string(base::integerValue(screen->model_.commentNum) + 1);
                       screen->emptyBar();
                       screen->TableView_->reloadData();
                     },
                     // The post's comments hold it from the send before: they show it again.
                     [weak, comment] {
                       auto screen = weak.lock();
                       if (!screen || !screen->isViewLoaded()) return;
                       HudHelper::hideHUDForView(screen->view());
                       if (screen->model_.id != comment.dynamicid) return;
                       screen->emptyBar();
                       // Comes after the message is hidden, because the load puts up a waiting
                       // message of its own.
                       screen->requestConnection();
                     });
}

// Called only once the post is known to hold the comment. A refused or unanswered one does not
// come here, so its text stays in the input for another try.
void RelaNameDetailViewController::emptyBar() {
  TouserID_.clear();
  ToUserNickName_.clear();
  bar_->input()->setText({});
  bar_->input()->setPlaceholder(circleTexts::kCommentPlaceholder);
  bar_->reset();
}

void RelaNameDetailViewController::todoSomething() {
  praiseTimer_.reset();
  requestPraiseListConnection();
}

// Shows the praise first and asks the server second, so the tap is seen at once; a refusal turns
// it again. Until the post has loaded, model_.id differs from mode_.id and nothing happens, since
// there is no praise state to turn.
void RelaNameDetailViewController::requestPraiseListConnection() {
  // A post without an id as the server gives them cannot be praised.
  if (!CircleFeed::isServerId(mode_.id) || model_.id != mode_.id) return;
  services::Analytics::shared()->event(circleKeys::kPraiseEvent);
  turnPraise(model_);
  showPraise();
  auto weak = weakSelf<RelaNameDetailViewController>();
  const std::string dynamicId = mode_.id;
  CircleApi::praise(CircleApi::Feed::RealName, dynamicId, model_.userid, {},
                    [weak, dynamicId](const ApiAnswer<bool>& answer) {
                      auto screen = weak.lock();
                      // An accepted praise needs nothing more. The table is tested because
                      // showPraise uses it, and a memory warning may have released it while the
                      // request was out.
                      if (!screen || answer.isAccepted() || screen->model_.id != dynamicId || !screen->TableView_)
                        return;
                      // The server did not take it: the page shows what it has.
                      turnPraise(screen->model_);
                      screen->showPraise();
                    });
}

void RelaNameDetailViewController::showPraise() {
  if (backGroundView_) backGroundView_->showPraise(model_);
  // Only the names row is asked again: the head and the comments stay as they are.
  if (TableView_->numberOfSections() > 0)
    TableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(0, 0)}, ui::TableView::RowAnimation::None);
}

// togglePraise works on a RelaNameMode, so the three praise fields are lent to one and taken back.
// The list is moved, not copied: between the two moves post.praiselist must not be read. No other
// field of the post is touched.
void RelaNameDetailViewController::turnPraise(RelaNameDetailMode& post) {
  RelaNameMode praised;
  praised.praiselist = std::move(post.praiselist);
  praised.praiseNum = post.praiseNum;
  praised.is_praise = post.is_praise;
  RelaNameView::togglePraise(praised);
  post.praiselist = std::move(praised.praiselist);
  post.praiseNum = praised.praiseNum;
  post.is_praise = praised.is_praise;
}

void RelaNameDetailViewController::deleteComment(const std::string& commentId) {
  // The feed reloads when it shows again, whatever the answer.
  BoolEstance::sharedInstance()->setIsDelete(true);
  auto weak = weakSelf<RelaNameDetailViewController>();
  CircleApi::commentDel(commentId, [weak, commentId](const ApiAnswer<bool>& answer) {
    auto screen = weak.lock();
    // Unlike a praise, the comment stays on the page until the server has accepted its deletion.
    // If it is no longer in the list, for instance after a reload, there is nothing to redraw.
    if (!screen || !answer.isAccepted() || !CircleFeed::removeComment(screen->model_, commentId)) return;
    if (screen->TableView_) screen->TableView_->reloadData();
  });
}

// ---- The comment bar ----

void RelaNameDetailViewController::keyboardShow(const base::Notification& notice) {
  if (bar_) bar_->lift(notice);
}

void RelaNameDetailViewController::keyboardHide(const base::Notification& notice) {
  if (bar_) bar_->drop(notice);
}

void RelaNameDetailViewController::textViewDidBeginEditing(ui::TextView&) {
  if (DoctorIdenTool::doctorOrStudent() != kNobodySignedIn) return;
  // A visitor loses the focus before the login appears, so the keyboard does not stay up under it.
  bar_->input()->resignFirstResponder();
  presentLogin();
}

void RelaNameDetailViewController::textViewDidChange(ui::TextView& textView) {
  // Lets the bar adjust to its text after each change; other text views reporting here are
  // ignored.
  if (bar_ && &textView == bar_->input().get()) bar_->fit();
}

// ---- Sharing ----

void RelaNameDetailViewController::shareAction() {
  if (bar_) bar_->input()->resignFirstResponder();
  CircleFeed::sharePage(selfAs<RelaNameDetailViewController>(), model_);
}
