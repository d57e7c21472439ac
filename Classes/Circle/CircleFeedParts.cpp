#include "Circle/CircleFeedParts.h"

#include <algorithm>
#include <unordered_set>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Contacts/ContactsScreens.h"

#include "Tool/BasicFunctions.h"
#include "Tool/BasicViewController.h"
#include "Tool/HudHelper.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "base/KeyedArchiver.h"
#include "base/Paths.h"
#include "base/Reachability.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace CircleFeed {

namespace keys = CircleKeys;
namespace texts = CircleTexts;

namespace {
constexpr double kBoxSide = 80;
constexpr double kBoxLift = 100;
constexpr double kBoxAlpha = 0.7;
constexpr double kBoxCorner = 6;
constexpr double kPlaceholderHeight = 0.6;
constexpr int kManyNotices = 100;
const ui::Color kBannerColour = ui::Color::rgba(0.95, 0.95, 0.95, 1);
const ui::Color kBannerTitleColour = ui::Color::rgba(0.96, 0.63, 0.23, 1);
}  // namespace

std::filesystem::path cachePath(const char* fileName) { return base::paths::documents() / fileName; }

std::optional<base::Value> readCache(const char* fileName) {
  std::optional<base::Value> kept = base::KeyedArchiver::unarchiveValueWithFile(cachePath(fileName));
  if (!kept || !kept->is_object() || kept->empty()) return std::nullopt;
  return kept;
}

void writeCache(const char* fileName, const base::Value& reply) {
  base::KeyedArchiver::archiveRootObject(reply, cachePath(fileName));
}

std::size_t merge(std::vector<RelaNameMode>& list, std::vector<RelaNameMode> page, bool firstPage) {
  const std::size_t brought = page.size();
  if (firstPage) list.clear();
  std::unordered_set<std::string> listed;
  for (const RelaNameMode& post : list) listed.insert(post.id);
  for (RelaNameMode& post : page)
    if (post.id.empty() || listed.insert(post.id).second) list.push_back(std::move(post));
  return brought;
}

void LoadingOverlay::add(ui::View& view) {
  if (backView_) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  backView_ = ui::View::create(view.bounds());
  backView_->setBackgroundColor(ui::Color::clearColor());
  backView_->setTag(keys::kLoadingOverlayTag);
  auto box = ui::View::create({screen.width() / 2 - kBoxSide / 2, screen.height() / 2 - kBoxLift, kBoxSide, kBoxSide});
  box->setBackgroundColor(ui::Color::blackColor());
  box->setAlpha(kBoxAlpha);
  box->setCornerRadius(kBoxCorner);
  box->setClipsToBounds(true);
  auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorView::Style::WhiteLarge);
  spinner->setFrame({0, 0, kBoxSide, kBoxSide});
  spinner->setColor(ui::Color::whiteColor());
  spinner->startAnimating();
  box->addSubview(spinner);
  backView_->addSubview(box);
  view.addSubview(backView_);
}

void LoadingOverlay::remove() {
  if (!backView_) return;
  backView_->removeFromSuperview();
  backView_.reset();
}

std::shared_ptr<ui::View> makeErrorView(const std::shared_ptr<ui::View>& view) {
  return BasicViewController::noDataView(view, kPlaceholderHeight, ToolTexts::Basic::kNoDataText);
}

Banner makeBanner(ui::View& view, const char* arrowImage) {
  const double width = ui::Screen::main().bounds().width();
  Banner banner;
  banner.button = ui::Button::create(ui::Button::Type::System);
  banner.button->setFrame({0, 0, width, kBannerHeight});
  banner.button->setBackgroundColor(kBannerColour);
  banner.button->setTitleColor(kBannerTitleColour, ui::Control::Normal);
  banner.button->setTag(keys::kBannerTag);
  banner.button->setHidden(true);
  banner.arrow = ui::ImageView::create(ui::Image::named(arrowImage));
  banner.arrow->setFrame({width - 20, 12, 8, 12});
  banner.arrow->setHidden(true);
  view.addSubview(banner.button);
  view.addSubview(banner.arrow);
  return banner;
}

void updateBanner(const Banner& banner, const std::string& count, bool oneDoctor, ui::TableView& table) {
  const ui::Rect screen = ui::Screen::main().bounds();
  const long long notices = base::integerValue(count);
  if (notices <= 0 || oneDoctor) {
    banner.button->setHidden(true);
    banner.arrow->setHidden(true);
    table.setFrame({0, 0, screen.width(), screen.height() - kTabBarRoom});
    return;
  }
  banner.button->setHidden(false);
  banner.arrow->setHidden(false);
  std::string title = texts::kManyNotices;
  if (notices < kManyNotices) title = base::text::format(texts::kNoticesFormat, count.c_str());
  banner.button->setTitle(title, ui::Control::Normal);
  table.setFrame({0, kBannerHeight, screen.width(), screen.height() - kBannerHeight - kTabBarRoom});
}

bool isReachable() {
  const auto status = base::Reachability::shared().currentStatus();
  return status == base::Reachability::Status::reachableViaWiFi ||
         status == base::Reachability::Status::reachableViaWWAN;
}

void showNoNetwork() {
  HudHelper::showError(texts::kNoNetwork);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

namespace {
void showBrief(const char* text) {
  HudHelper::showSuccess(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}
}  // namespace

void showEndOfList() { showBrief(texts::kEndOfList); }

void showNoMoreComments() { showBrief(texts::kNoMoreComments); }

void endRefreshing(ui::TableView& table) {
  if (auto header = table.refreshHeader()) header->endRefreshing();
  if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

void pullComments(ui::TableView& table, bool header, const std::function<void()>& load) {
  if (isReachable()) return load();
  showNoNetwork();
  if (header) {
    if (auto pull = table.refreshHeader()) pull->endRefreshing();
  } else if (auto pull = table.refreshFooter()) {
    pull->endRefreshing();
  }
}

void takeCommentPage(RelaNameDetailMode& post, int page, const std::vector<CommentSecondModel>& list, int& pageOne,
                     ui::TableView& table, bool hideFooter) {
  if (page == 1) post.commlist.clear();
  // A comment sent before its page came is listed already.
  std::unordered_set<std::string> listed;
  for (const CommentSecondModel& shown : post.commlist) listed.insert(shown.id);
  for (const CommentSecondModel& comment : list)
    if (comment.id.empty() || listed.insert(comment.id).second) post.commlist.push_back(comment);
  if (list.empty() && !post.commlist.empty()) {
    if (auto header = table.refreshHeader()) header->setHidden(true);
    if (auto footer = table.refreshFooter(); footer && hideFooter) footer->setHidden(true);
    showNoMoreComments();
  }
  if (!list.empty() || !post.commlist.empty()) pageOne = page + 1;
  table.reloadData();
  endRefreshing(table);
}

bool removeComment(RelaNameDetailMode& post, const std::string& commentId) {
  if (std::erase_if(post.commlist, [&](const CommentSecondModel& c) { return c.id == commentId; }) == 0) return false;
  post.commentNum = std::to_string(std::max<long long>(0, base::integerValue(post.commentNum) - 1));
  return true;
}

void showDeleteFailed(const ApiAnswer<bool>& answer) {
  if (answer.isFailed()) return showNoNetwork();
  ScreenMessage::showMessage(texts::kDeleteFailed)->setTag(keys::kDeleteFailedAlertTag);
}

bool isServerId(const std::string& id) {
  constexpr std::size_t kLongestId = 18;
  return !id.empty() && id.size() <= kLongestId &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Asking a doctor to be a friend ----

bool isRelated(const std::string& relation) {
  // Friends (2), asked already (3) or asking (4).
  constexpr int kFirstRelated = 2;
  constexpr int kLastRelated = 4;
  const int value = base::intValue(relation);
  return value >= kFirstRelated && value <= kLastRelated;
}

void presentLogin(ui::ViewController& screen) {
  screen.presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

bool askFriend(ui::ViewController& screen, const std::string& userid) {
  constexpr int kNobodySignedIn = 0;
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    presentLogin(screen);
    return false;
  }
  auto navigation = screen.navigationController();
  if (!navigation) return false;
  navigation->pushViewController(ContactsScreens::inputAuth(userid), true);
  return true;
}

// ---- Sharing a post ----

ShareText shareTextOf(const std::string& content, const std::string& url, ShareCut cut) {
  ShareText share;
  // A post without an address is shared without a link.
  if (!url.empty()) share.link = url + keys::kShareSuffix;
  const bool tooLong = cut == ShareCut::Characters ? base::text::utf16Length(content) > kShareTextLength
                                                   : chineseTextLength(content) > kShareTextLength;
  if (content.empty())
    share.title = texts::kEmptyShareText;
  else if (tooLong)
    share.title = base::text::truncatedToUtf16Length(content, kShareTextLength);
  else
    share.title = content;
  share.text = share.title;
  share.text += share.link;
  return share;
}

void sharePost(const std::shared_ptr<ui::ViewController>& screen, const ShareText& share,
               const std::string& pictureUrl, std::shared_ptr<const ui::Image> noPicture,
               std::shared_ptr<const ui::Image> failedPicture) {
  services::Analytics::shared()->event(keys::kShareEvent);
  std::weak_ptr<ui::ViewController> weak = screen;
  auto present = [weak, share](std::shared_ptr<const ui::Image> picture) {
    auto shown = weak.lock();
    if (!shown || !shown->isViewLoaded() || !shown->view()->window()) return;
    auto service = services::Share::shared();
    using services::Share;
    service->presentShareSheet(shown, service->appKey(), {share.text, std::move(picture), share.link, share.title},
                               {Share::kWechatSession, Share::kWechatTimeline, Share::kQQ, Share::kQzone, Share::kSina},
                               std::weak_ptr<services::ShareDelegate>());
    for (const char* target : {Share::kQQ, Share::kQzone, Share::kWechatSession, Share::kWechatTimeline})
      service->setTargetData(target, share.title, share.link);
  };
  if (pictureUrl.empty()) return present(std::move(noPicture));
  ui::RemoteImage::load(pictureUrl, [present, failedPicture](std::shared_ptr<const ui::Image> picture) {
    present(picture ? std::move(picture) : failedPicture);
  });
}

void sharePage(const std::shared_ptr<ui::ViewController>& screen, const RelaNameDetailMode& post) {
  sharePost(screen, shareTextOf(post.content, post.url, ShareCut::ChineseLength),
            post.minimgs.empty() ? std::string() : post.minimgs.front(), ui::Image::named(keys::kPageShareIcon),
            nullptr);
}

// The notices.
void showNoMoreNotices() { showBrief(texts::kNoMoreNotices); }

}  // namespace CircleFeed
