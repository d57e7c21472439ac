#include "News/ShareView.h"

#include <algorithm>
#include <cstddef>

#include "Account/DoctorIdenTool.h"
#include "Account/NewLoginViewController.h"
#include "Messaging/ChooseFriendViewController.h"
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

constexpr Target kTargets[] = {
    {"医圈", "shareYq", nullptr},
    {"微信好友", "zxweichat", services::Share::kWechatSession},
    {"朋友圈", "zxfriends", services::Share::kWechatTimeline},
    {"QQ", "zxqq", services::Share::kQQ},
    {"QQ空间", "zxqzone", services::Share::kQzone},
    {"微博", "zxmicroblog", services::Share::kSina},
    {"名片夹", "shareCard", nullptr},
};
constexpr int kNameCardTarget = 6;
constexpr int kColumns = 4;
constexpr int kTagStep = 100;
constexpr const char* kDefaultIcon = "default_share_icon";
// The one-row height when neither WeChat nor QQ is there.
constexpr double kOneRow = 80;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::whiteColor()); }

bool weChatInstalled() { return services::Share::shared()->isWeChatInstalled(); }
bool qqInstalled() { return services::Share::shared()->isQQInstalled(); }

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
  sheet->setShareLogout([weak] {
    auto owner = weak.lock();
    if (!owner) return;
    auto login = AllocDeallocViewController::create<NewLoginViewController>();
    owner->presentViewController(ui::NavigationController::create(login), true);
  });
  sheet->presentSnsIconSheetView(page, services::Share::shared()->appKey(), shareText, nullptr, title, imageUrl, url,
                                 shareId, std::weak_ptr<services::ShareDelegate>());
  return sheet;
}

ShareView::ShareView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(hex("#f9f9f9"));
  if (!weChatInstalled() && !qqInstalled()) {
    frame.size.height = kOneRow;
    setFrame(frame);
  }
}

void ShareView::layoutSubviews() {
  if (!built_) buildTargets();
}

void ShareView::buildTargets() {
  built_ = true;
  const double cell = (ui::Screen::main().bounds().width() - 3) / kColumns;
  const bool weChat = weChatInstalled();
  const bool qq = qqInstalled();
  int position = 0;
  for (std::size_t i = 0; i < std::size(kTargets); ++i) {
    if ((i == 1 || i == 2) && !weChat) continue;
    if ((i == 3 || i == 4) && !qq) continue;
    const int column = position % kColumns;
    const int row = position / kColumns;
    ++position;
    auto button = ui::Button::create(ui::Button::Type::Custom, {1 + (cell + 1) * column, kRow * row, cell, kCellHeight});
    button->setTag(kTagStep * static_cast<int>(i + 1));
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setImage(ui::Image::named(pictureName("share_normal_", i)));
    button->setImage(ui::Image::named(pictureName("share_highlight_", i)), ui::Control::Highlighted);
    button->setTitle(std::string(kTargets[i].title));
    button->setTitleColor(hex("#555555"));
    button->titleLabel()->setFont(ui::Font::systemFont(11));
    button->addTarget(std::static_pointer_cast<ShareView>(shared_from_this()), &ShareView::shareAction,
                      ui::Control::TouchUpInside);
    addSubview(button);
  }
  ui::Rect frame = this->frame();
  frame.size.height = kRow * ((position - 1) / kColumns + 1);
  setFrame(frame);
}

void ShareView::presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller, const std::string&,
                                        const std::string& shareText, const std::shared_ptr<const ui::Image>&,
                                        const std::string& shareTitle, const std::string& shareImgeUrl,
                                        const std::string& shareUrl, const std::string& shareId,
                                        const std::weak_ptr<services::ShareDelegate>&) {
  auto window = ui::Application::shared().keyWindow();
  if (!window) return;
  auto self = std::static_pointer_cast<ShareView>(shared_from_this());
  window->addSubview(self);
  coverView_ = ui::View::create(ui::Screen::main().bounds());
  coverView_->setBackgroundColor(ui::Color::blackColor());
  coverView_->setAlpha(0);
  auto tap = ui::TapGestureRecognizer::create();
  std::weak_ptr<ShareView> weak = self;
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto sheet = weak.lock()) sheet->cancelShareAction();
  });
  coverView_->addGestureRecognizer(tap);
  window->addSubview(coverView_);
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
      [weak, controller, shareText, shareTitle, shareImgeUrl, shareUrl, shareId](bool) {
        auto sheet = weak.lock();
        if (!sheet) return;
        sheet->shareIcon_ = ui::Image::named(kDefaultIcon);
        sheet->shareText_ = shareText;
        sheet->title_ = shareTitle;
        sheet->url_ = shareUrl;
        sheet->shareId_ = shareId;
        sheet->controller_ = controller;
        if (shareImgeUrl.empty()) return;
        ui::RemoteImage::load(shareImgeUrl, [weak, shareImgeUrl](std::shared_ptr<const ui::Image> picture) {
          auto owner = weak.lock();
          if (!owner || !picture) return;
          owner->imageUrl_ = shareImgeUrl;
          owner->shareIcon_ = std::move(picture);
        });
      });
}

void ShareView::shareAction(ui::Button& sender) {
  const int index = sender.tag() / kTagStep - 1;
  if (index < 0 || index >= static_cast<int>(std::size(kTargets))) return;
  const Target& target = kTargets[static_cast<std::size_t>(index)];
  services::Analytics::shared()->event(target.event);
  close();
  if (!target.platform) {
    if (DoctorIdenTool::doctorOrStudent() == 0) {
      if (shareLogout_) shareLogout_();
    } else if (index == kNameCardTarget) {
      showColleagueChooser();
    }
    return;
  }
  const services::ShareContent content{shareText_, shareIcon_, url_, title_};
  services::Share::shared()->post(target.platform, content, controller_.lock(), nullptr);
}

void ShareView::showColleagueChooser() {
  auto controller = controller_.lock();
  auto navigation = controller ? controller->navigationController() : nullptr;
  if (!navigation) return;
  auto chooser = AllocDeallocViewController::create<ChooseFriendViewController>();
  chooser->setImageUrl(imageUrl_);
  chooser->setTitleStr(title_);
  chooser->setShareUrl(url_);
  chooser->setShareId(shareId_);
  navigation->pushViewController(chooser, true);
}

void ShareView::cancelShareAction() { close(); }

void ShareView::close() {
  auto self = std::static_pointer_cast<ShareView>(shared_from_this());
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
