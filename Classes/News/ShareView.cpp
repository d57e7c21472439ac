/*
 * Runs a bottom sheet of share targets, from its slide-in to its removal. A presentation stores
 * the article's fields, marks the grid stale and adds cover and sheet to the key window; the next
 * layout pass builds the buttons. Each target button carries a tag that leads back to its table
 * entry, and a touch first starts the closing slide, then posts to the share service or pushes a
 * screen on the presenting page's stack. The stored fields outlive the closing, so the action can
 * still read them.
 */
#include "News/ShareView.h"

#include <algorithm>
#include <cstddef>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Circle/CircleScreens.h"
#include "Messaging/MessagingScreens.h"
#include "News/ShareButtom.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

struct Target {
  const char* title;
  const char* event;
  // The social-share service's name of the target; none for the application's own.
  const char* platform;
};

// The order matters: an entry's index gives its button's tag and picture names, decides in
// buildTargets which entries need WeChat (1 and 2) or QQ (3 and 4), and must agree with
// kNameCardTarget. A null platform marks a target handled inside the application.
constexpr Target kTargets[] = {
    {"医圈", "shareYq", nullptr},
    {"微信好友", "zxweichat", services::Share::kWechatSession},
    {"朋友圈", "zxfriends", services::Share::kWechatTimeline},
    {"QQ", "zxqq", services::Share::kQQ},
    {"QQ空间", "zxqzone", services::Share::kQzone},
    {"微博", "zxmicroblog", services::Share::kSina},
    {"名片夹", "shareCard", nullptr},
};
// The last entry of kTargets. buildTargets adds the collect cell and settles the sheet's height
// when it reaches this index, so an entry placed after it would not be counted in the height.
constexpr std::size_t kNameCardTarget = 6;
constexpr const char* kCollectTitle = "收藏";
constexpr int kColumns = 4;
constexpr const char* kDefaultIcon = "default_share_icon";
// The one-row height when neither WeChat nor QQ is there.
constexpr double kOneRow = 80;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::whiteColor()); }

bool weChatInstalled() { return services::Share::shared()->isWeChatInstalled(); }
bool qqInstalled() { return services::Share::shared()->isQQInstalled(); }

// The index is that of the full table, not of the grid place: "share_normal_" with 3 gives
// "share_normal_3" even where QQ is the second cell shown.
std::string pictureName(const char* format, std::size_t index) { return format + std::to_string(index); }

}  // namespace

std::shared_ptr<ShareView> ShareView::create(ui::Rect frame) { return std::make_shared<ShareView>(frame); }

std::shared_ptr<ShareView> ShareView::showForPage(const std::shared_ptr<ui::ViewController>& page,
                                                  const std::string& shareText, const std::string& title,
                                                  const std::string& imageUrl, const std::string& url,
                                                  const std::string& shareId) {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto sheet = create({0, screen.height(), screen.width(), kHeight});
  std::weak_ptr<ui::ViewController> weak = page;
  // The sheet keeps this block, so the page is held weakly: the sheet does not prolong its life,
  // and a visitor's touch after the page has gone does nothing.
  sheet->setShareLogout([weak] {
    auto owner = weak.lock();
    if (!owner) return;
    auto login = AccountScreens::visitorLogin();
    owner->presentViewController(ui::NavigationController::create(login), true);
  });
  sheet->presentSnsIconSheetView(page, services::Share::shared()->appKey(), shareText, nullptr, title, imageUrl, url,
                                 shareId, std::weak_ptr<services::ShareDelegate>());
  return sheet;
}

ShareView::ShareView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(hex("#f9f9f9"));
  // With both applications missing, three targets and the collect cell remain, which fill exactly
  // one row of four.
  if (!weChatInstalled() && !qqInstalled()) {
    frame.size.height = kOneRow;
    setFrame(frame);
  }
}

void ShareView::layoutSubviews() {
  if (!built_) buildTargets();
}

void ShareView::buildTargets() {
  // Set before any subview or frame changes, so that a layout pass they cause does not start
  // building again.
  built_ = true;
  removeAllSubviews();
  // The 3 points taken off are the one-point gaps between four columns, through which the sheet's
  // background shows as lines.
  const double width = (ui::Screen::main().bounds().width() - 3) / kColumns;
  const bool weChat = weChatInstalled();
  const bool qq = qqInstalled();
  auto self = selfAs<ShareView>();
  // Counts only the cells placed, so skipped targets leave no holes. Without WeChat, QQ (i = 3)
  // takes position 1, in row 0 and column 1, yet keeps its tag 400.
  int position = 0;
  for (std::size_t i = 0; i < std::size(kTargets); ++i) {
    if ((i == 1 || i == 2) && !weChat) continue;
    if ((i == 3 || i == 4) && !qq) continue;
    const int column = position % kColumns;
    const int row = position / kColumns;
    ++position;
    auto button = ShareButtom::create({1 + (width + 1) * column, kRow * row, width, kCellHeight});
    // Tags start at 100, not 0, so a button without a tag gives index -1 in shareAction and is
    // turned away there.
    button->setTag(kTagStep * static_cast<int>(i + 1));
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setImage(ui::Image::named(pictureName("share_normal_", i)));
    button->setImage(ui::Image::named(pictureName("share_highlight_", i)), ui::Control::Highlighted);
    button->setTitle(std::string(kTargets[i].title));
    button->setTitleColor(hex("#555555"));
    button->addTarget(self, &ShareView::shareAction, ui::Control::TouchUpInside);
    addSubview(button);
    // The collect cell always fits to the right of the name card: with 7, 5 or 3 targets shown the
    // name card is at position 6, 4 or 2, thus in column 2, 0 or 2 and never in the last.
    if (i != kNameCardTarget) continue;
    // The collect cell closes the name-card cell's row.
    auto collect = ShareButtom::create({button->frame().x() + width + 1, kRow * row + 1, width, kCellHeight});
    collect->setBackgroundColor(ui::Color::whiteColor());
    collect->addTarget(self, &ShareView::collectionAction, ui::Control::TouchUpInside);
    // Without a collection the cell stays blank but still takes a tap: a reader names it.
    collect->setAccessibilityLabel(std::string(kCollectTitle));
    if (flag_ == kNeedCollection) {
      collect->setImage(ui::Image::named(isCollected_ ? "coloected_normal" : "collect_normal"));
      collect->setImage(ui::Image::named(isCollected_ ? "collected_highlight" : "collect_highlight"),
                        ui::Control::Highlighted);
      collect->setTitle(std::string(kCollectTitle));
      collect->setTitleColor(hex("#555555"));
    }
    addSubview(collect);
    // The height follows the rows really used: 162 for two, 81 for one. The origin is left alone,
    // as the slides own it.
    ui::Rect frame = this->frame();
    frame.size.height = kRow * (row + 1);
    setFrame(frame);
  }
}

void ShareView::presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller, const std::string&,
                                        const std::string& shareText, const std::shared_ptr<const ui::Image>&,
                                        const std::string& shareTitle, const std::string& shareImgeUrl,
                                        const std::string& shareUrl, const std::string& shareId,
                                        const std::weak_ptr<services::ShareDelegate>&) {
  auto window = ui::Application::shared().keyWindow();
  // The superview is dropped only when the closing slide has ended, so a call during that slide
  // also does nothing. Returning here leaves the fields of the sheet on show untouched.
  if (!window || superview()) return;
  auto self = selfAs<ShareView>();
  // The grid follows this presentation's flag and collected state.
  built_ = false;
  // The targets act from the first touch: the article's fields are stored now, and its
  // picture replaces the default icon when it has come.
  const std::uint64_t presentation = ++presentations_;
  shareText_ = shareText;
  title_ = shareTitle;
  url_ = shareUrl;
  shareId_ = shareId;
  controller_ = controller;
  // A sheet can be presented again, so the former article's picture and address must go, or they
  // would be shared with the new one.
  imageUrl_.clear();
  shareIcon_ = ui::Image::named(kDefaultIcon);
  setNeedsLayout();
  window->addSubview(self);
  coverView_ = ui::View::create(ui::Screen::main().bounds());
  coverView_->setBackgroundColor(ui::Color::blackColor());
  coverView_->setAlpha(0);
  auto tap = ui::TapGestureRecognizer::create();
  // The sheet holds the cover, the cover its recognizer and that this action: a strong reference
  // here would close the circle and keep the sheet alive.
  std::weak_ptr<ShareView> weak = self;
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto sheet = weak.lock()) sheet->cancelShareAction();
  });
  coverView_->addGestureRecognizer(tap);
  window->addSubview(coverView_);
  // The cover was added after the sheet and lies over it; bringing the sheet forward leaves only
  // the page dimmed and lets the targets receive touches.
  window->bringSubviewToFront(self);

  const double screenHeight = ui::Screen::main().bounds().height();
  ui::View::animate(
      kSlideIn,
      [self, screenHeight] {
        ui::Rect frame = self->frame();
        frame.origin.y = screenHeight - frame.height();
        self->setFrame(frame);
        if (self->coverView_) self->coverView_->setAlpha(kCoverAlpha);
      },
      [weak, shareImgeUrl, presentation](bool) {
        // The picture is asked for only after the slide. With an empty address, or when no picture
        // comes, the default icon and an empty imageUrl_ stay.
        if (!weak.lock() || shareImgeUrl.empty()) return;
        ui::RemoteImage::load(shareImgeUrl, [=](std::shared_ptr<const ui::Image> picture) {
          auto sheet = weak.lock();
          // A later presentation shows another article.
          if (!sheet || !picture || sheet->presentations_ != presentation) return;
          // Address and picture change together, so the chooser and the composer are given an
          // address only once its picture has loaded.
          sheet->imageUrl_ = shareImgeUrl;
          sheet->shareIcon_ = std::move(picture);
        });
      });
}

void ShareView::shareAction(ui::Button& sender) {
  // Undoes the tag made in buildTargets: 700 / 100 - 1 = 6, the name card.
  const int index = sender.tag() / kTagStep - 1;
  close();
  if (index < 0 || index >= static_cast<int>(std::size(kTargets))) return;
  const Target& target = kTargets[static_cast<std::size_t>(index)];
  // Recorded before the account check, so a visitor's touch counts too.
  services::Analytics::shared()->event(target.event);
  if (!target.platform) {
    // 0 is a visitor, who is sent to the login block; the touched target is not resumed
    // afterwards.
    if (DoctorIdenTool::doctorOrStudent() == 0) {
      if (shareLogout_) shareLogout_();
    } else if (static_cast<std::size_t>(index) == kNameCardTarget) {
      showColleagueChooser();
    } else {
      showPublisher();
    }
    return;
  }
  auto share = services::Share::shared();
  if (std::string(target.platform) == services::Share::kSina) {
    // The editor starts from the title followed by the address.
    share->post(target.platform, {title_ + url_, shareIcon_, url_, title_}, controller_.lock(), nullptr);
    return;
  }
  // The other platforms get title and address as target data before the post, whereas Weibo above
  // carries the address within its text.
  share->setTargetData(target.platform, title_, url_);
  share->post(target.platform, {shareText_, shareIcon_, url_, title_}, controller_.lock(), nullptr);
}

// The sheet does not change isCollected_ itself: the caller sets the new state, which the icon
// shows at the next presentation.
void ShareView::collectionAction(ui::Button& sender) {
  close();
  if (collectResume_) collectResume_(sender);
}

// Null when the page has gone or is on no navigation stack; both callers then push nothing.
std::shared_ptr<ui::NavigationController> ShareView::navigation() const {
  auto controller = controller_.lock();
  return controller ? controller->navigationController() : nullptr;
}

void ShareView::showColleagueChooser() {
  auto stack = navigation();
  if (!stack) return;
  stack->pushViewController(MessagingScreens::chooseFriendToShare(imageUrl_, title_, url_, shareId_), true);
}

void ShareView::showPublisher() {
  auto stack = navigation();
  if (!stack) return;
  stack->pushViewController(CircleScreens::publishShare(url_, title_, shareId_, shareIcon_, imageUrl_), true);
}

void ShareView::cancelShareAction() { close(); }

// The closures hold the sheet itself, so it lives until the slide has ended and it has left the
// window. The cover is checked for null each time because a second close during the slide may find
// it already dropped.
void ShareView::close() {
  auto self = selfAs<ShareView>();
  const double screenHeight = ui::Screen::main().bounds().height();
  ui::View::animate(
      kSlideOut,
      [self, screenHeight] {
        ui::Rect frame = self->frame();
        frame.origin.y = screenHeight;
        self->setFrame(frame);
        if (self->coverView_) self->coverView_->setAlpha(0);
      },
      [self](bool) {
        if (self->coverView_) self->coverView_->removeFromSuperview();
        self->coverView_.reset();
        self->removeFromSuperview();
      });
}
