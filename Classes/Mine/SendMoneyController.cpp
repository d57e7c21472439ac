/*
 * Runs the invitation page: a table of four single-row sections under a header picture, with a
 * share bar laid over it. One request fills sendMoneyModel_, and a reload then redraws the cells
 * and the friends row's height from it. The cells report taps back through their delegates, which
 * lead to the share sheet, a wallet, a doctor's card or the expanding of the avatar grid. The
 * grid's state is held in two members: flag_ turns at the tap, docNumCount_ follows once the
 * arrow's animation has ended.
 */
#include "Mine/SendMoneyController.h"

#include <numbers>
#include <vector>

#include "Account/DoctorIdenTool.h"
#include "Contacts/ContactsScreens.h"
#include "Mine/ExpertWalletViewController.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/MyWalletController.h"
#include "Mine/SendMoneyFourthCell.h"
#include "Mine/SendMoneyHeaderView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "services/im/Client.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace sendMoneyTexts = MineTexts::SendMoney;

constexpr int kSections = 4;
// Shared by the cell switch, the height switch and the reload after show-more, so the three keep
// pointing at the same row.
constexpr int kFriendsSection = 2;
constexpr double kFirstRow = 157;
constexpr double kSecondRow = 112;
constexpr double kRulesRow = 320;
constexpr double kRulesRowSmall = 316;
constexpr double kBarHeight = 44;
constexpr double kShowMoreSeconds = 0.5;
constexpr const char* kShareIcon = "default_share_icon";
constexpr const char* kShareBarImage = "yq_xffx";

ui::Rect screen() { return ui::Screen::main().bounds(); }

}  // namespace

// The scroll offset at which the share bar moves up, or nullopt for a screen with no entry here,
// whose bar then stays where it was created. Height is tested before width: 320 x 568 gives 584 by
// its height, 375 x 667 gives 654 by its width.
std::optional<double> SendMoneyController::shareBarThreshold(double width, double height) {
  if (height == 480 || height == 568) return 584;
  if (width == 375) return 654;
  if (width == 414) return 705;
  return std::nullopt;
}

void SendMoneyController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<SendMoneyController>();
  auto root = view();
  tableView_ = ui::TableView::create(root->bounds(), ui::TableView::Style::Grouped);
  tableView_->setBackgroundColor(UIColorExtension::colorWithHexString("e4f5f7"));
  tableView_->setTableHeaderView(SendMoneyHeaderView::sendMoneyHeaderView());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  // Goes in before the share bar, so that the bar is drawn over the table.
  root->addSubview(tableView_);
  setShareBtnAttribute();
  // Comes last because the answer's callback works on tableView_, which has to exist by then.
  getFeeArr();
}

void SendMoneyController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The guard covers a layout pass that runs before viewDidLoad has created the table.
  if (tableView_) tableView_->setFrame(view()->bounds());
}

void SendMoneyController::setShareBtnAttribute() {
  const ui::Rect bounds = screen();
  // The starting place, the same one setTabelViewContentOffsetY gives below the threshold; change
  // the 64 in both or the bar jumps at the first scroll.
  shareBtn_ = ui::Button::create(ui::Button::Type::Custom, {0, bounds.height() - 64, bounds.width(), kBarHeight});
  shareBtn_->setBackgroundImage(ui::Image::named(kShareBarImage));
  // The same picture for the pressed state, so a press doesn't swap the image.
  shareBtn_->setBackgroundImage(ui::Image::named(kShareBarImage), ui::Control::Highlighted);
  shareBtn_->setAccessibilityLabel(sendMoneyTexts::kShareButton);
  shareBtn_->addTarget(selfAs<SendMoneyController>(), &SendMoneyController::shareBtnAction, ui::Control::TouchUpInside);
  view()->addSubview(shareBtn_);
}

void SendMoneyController::getFeeArr() {
  addLoading();
  // Held weakly so that a pending request doesn't keep a closed page alive; the callback does
  // nothing once the page is gone.
  std::weak_ptr<SendMoneyController> weak = weakSelf<SendMoneyController>();
  MineApi::invitation([weak](const ApiAnswer<SendMoneyModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    // Three outcomes: an accepted answer replaces the model and redraws, a refusal shows the
    // server's text over the table as it stands, and anything else counts as a network failure,
    // which puts up the no-data view and hides the table.
    if (answer.isAccepted()) {
      self->sendMoneyModel_ = answer.value();
      return self->tableView_->reloadData();
    }
    if (answer.isRefused()) return static_cast<void>(ScreenMessage::showMessage(answer.text()));
    ScreenMessage::showNetworkFailure();
    self->addSubviewWithNoData(self->view(), kNetworkErrorTag);
    self->tableView_->setHidden(true);
  });
}

// MARK: - Table

int SendMoneyController::numberOfSections(ui::TableView&) { return kSections; }
int SendMoneyController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

// Delegate and data are set on each call, for a reused cell as well as a new one. Before the
// answer arrives the cells are filled from the default model.
std::shared_ptr<ui::TableViewCell> SendMoneyController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto self = selfAs<SendMoneyController>();
  switch (path.section) {
    case 0: {
      auto cell = SendMoneyFirstCell::sendMoneyFirstCellWithTableView(table);
      cell->setDelegate(std::weak_ptr<SendMoneyFirstCellDelegate>(self));
      cell->setSendMoneyModel(sendMoneyModel_);
      return cell;
    }
    case 1: {
      auto cell = SendMoneySecondCell::secondMonetSecondCellWithTableView(table);
      cell->setDelegate(std::weak_ptr<SendMoneySecondCellDelegate>(self));
      cell->setReward(sendMoneyModel_.reward);
      return cell;
    }
    case kFriendsSection: {
      auto cell = SendMoneyFriendNumberCell::sendMoneyFriendNumberCellWithTableView(table);
      cell->setDelegate(std::weak_ptr<SendMoneyFriendNumberCellDelegate>(self));
      cell->setSendMoneyModel(sendMoneyModel_);
      // Goes by the uncapped count: 12 colleagues fit the collapsed grid and need no button, 13
      // show it.
      cell->showMoreBtn()->setHidden(sendMoneyModel_.colleagues() <= SendMoneyFriendNumberCell::kCollapsedAvatars);
      // Set in both directions, since a reused cell may still carry the other state's rotation.
      // Half a turn means expanded.
      cell->showMoreBtn()->setTransform(flag_ ? ui::Transform::rotation(std::numbers::pi) : ui::Transform::identity());
      return cell;
    }
    default: return SendMoneyFourthCell::sendMoneyFourthCellWithTableView(table);
  }
}

std::optional<double> SendMoneyController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  switch (path.section) {
    case 0: return kFirstRow;
    case 1: return kSecondRow;
    case kFriendsSection:
      // docNumCount_ is 0 while collapsed, which rowHeight turns into at most two lines of
      // avatars.
      return SendMoneyFriendNumberCell::rowHeight(sendMoneyModel_.avatars(), docNumCount_, screen().width());
    default: return screen().height() == 480 ? kRulesRowSmall : kRulesRow;
  }
}

std::optional<double> SendMoneyController::heightForHeaderInSection(ui::TableView&, int section) {
  return section == 0 ? 30 : 5;
}
std::optional<double> SendMoneyController::heightForFooterInSection(ui::TableView&, int) { return 5; }

// MARK: - The share bar

void SendMoneyController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // A screen without a threshold never moves its bar.
  if (const auto threshold = shareBarThreshold(screen().width(), screen().height()))
    setTabelViewContentOffsetY(scrollView.contentOffset().y, *threshold);
}

// Moves the bar up by exactly its own height once the offset reaches the threshold: on a 667 high
// screen its top goes from 603 to 559, and back when the table is scrolled up again.
void SendMoneyController::setTabelViewContentOffsetY(double offset, double threshold) {
  const ui::Rect bounds = screen();
  const double top = offset < threshold ? bounds.height() - 64 : bounds.height() - 108;
  shareBtn_->setFrame({0, top, bounds.width(), kBarHeight});
}

void SendMoneyController::shareBtnAction() {
  // The bar and the first cell's button share the same content; only the event name tells the two
  // apart in the statistics.
  services::Analytics::shared()->event("InviteMoneyOn");
  shareFunction();
}

void SendMoneyController::sendMoneyDidClickedShareBtn(SendMoneyFirstCell&) {
  services::Analytics::shared()->event("InviteMoneyUnder");
  shareFunction();
}

// Presents the sheet with a general text, the sentence followed by the link, and then gives single
// targets their own title and link.
void SendMoneyController::shareFunction() {
  const std::string& link = sendMoneyModel_.url;
  auto share = services::Share::shared();
  share->presentShareSheet(selfAs<SendMoneyController>(), share->appKey(),
                           {sendMoneyTexts::kShareSentence + link, ui::Image::named(kShareIcon), {}, {}},
                           {services::Share::kSina, services::Share::kQzone, services::Share::kQQ,
                            services::Share::kWechatSession, services::Share::kWechatTimeline},
                           weakSelf<SendMoneyController>());
  // Sina is offered in the sheet but absent here, so it keeps the general text, which already
  // contains the link.
  for (const char* target : {services::Share::kQQ, services::Share::kQzone, services::Share::kWechatSession,
                             services::Share::kWechatTimeline})
    share->setTargetData(target, sendMoneyTexts::kShareTargetTitle, link);
}

// MARK: - The cells' actions

void SendMoneyController::sendMoneySecondCellDidClickMyWalletBtn(SendMoneySecondCell&) {
  auto navigation = navigationController();
  if (!navigation) return;
  // The certified identity decides which wallet opens; with any other identity the tap does
  // nothing.
  const int identity = DoctorIdenTool::backIden();
  if (identity == DoctorIdenTool::kDoctorCertified) {
    auto wallet = AllocDeallocViewController::create<MyWalletController>();
    wallet->setTitle(MineTexts::Wallet::kTitle);
    navigation->pushViewController(wallet, true);
  } else if (identity == DoctorIdenTool::kExpertCertified) {
    navigation->pushViewController(AllocDeallocViewController::create<ExpertWalletViewController>(), true);
  }
}

// Flips the state, turns the arrow, and resizes the row only when the animation completes. The
// callbacks use `expanding`, the state at this tap, because flag_ may have been flipped again by
// the time they run.
void SendMoneyController::SendMoneyFriendNumberCellDidClickShowMoreBtn(SendMoneyFriendNumberCell&) {
  const ui::IndexPath path{kFriendsSection, 0};
  flag_ = !flag_;
  const bool expanding = flag_;
  auto cell = std::dynamic_pointer_cast<SendMoneyFriendNumberCell>(tableView_->cellForRowAtIndexPath(path));
  // Empty when the table has no such cell at hand; the animation block then has nothing to turn.
  std::weak_ptr<ui::Button> button = cell ? cell->showMoreBtn() : nullptr;
  std::weak_ptr<SendMoneyController> weak = weakSelf<SendMoneyController>();
  ui::View::animate(
      kShowMoreSeconds,
      [button, expanding] {
        if (auto shown = button.lock())
          shown->setTransform(expanding ? ui::Transform::rotation(std::numbers::pi) : ui::Transform::identity());
      },
      [weak, path, expanding](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Must precede the reload, which asks for the row's height again. With 30 colleagues this
        // becomes 30 on expanding and 0 on collapsing.
        self->docNumCount_ = expanding ? self->sendMoneyModel_.avatars() : 0;
        self->tableView_->reloadRowsAtIndexPaths(
            {path}, expanding ? ui::TableView::RowAnimation::Automatic : ui::TableView::RowAnimation::Fade);
      });
}

void SendMoneyController::SendMoneyCollectionCellDidClickFriendIcon(SendMoneyFriendNumberCell&,
                                                                     const std::string& inviteId) {
  // opening_ lets one buddy fetch run at a time, so repeated taps don't push several cards. An
  // empty id belongs to an avatar without a colleague behind it.
  if (opening_ || inviteId.empty()) return;
  opening_ = true;
  std::weak_ptr<SendMoneyController> weak = weakSelf<SendMoneyController>();
  services::im::Client::shared()->asyncFetchBuddyList(
      [weak, inviteId](std::vector<services::im::Buddy> buddies, std::optional<services::im::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the error check, so that a failed fetch leaves the avatars tappable.
        self->opening_ = false;
        if (error) return;
        // The card needs to know whether this doctor is already a buddy, which is decided by
        // looking for the id among the buddies' user names.
        std::vector<std::string> names;
        for (const auto& buddy : buddies) names.push_back(buddy.username);
        if (auto navigation = self->navigationController())
          navigation->pushViewController(ContactsScreens::doctorCard(inviteId, ContactsScreens::isDoctorBuddy(names, inviteId)),
                                         true);
      });
}
