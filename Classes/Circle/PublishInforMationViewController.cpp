#include "Circle/PublishInforMationViewController.h"

#include "Account/DoctorInfo.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

constexpr const char* kSend = "发表";
constexpr const char* kHint = "跟小伙伴说点什么吧~";
constexpr const char* kTooLong = "请输入0~150字";
constexpr const char* kSending = "发表中...";
constexpr const char* kShared = "分享成功";
constexpr const char* kShareFailed = "分享失败";
constexpr const char* kNoPicture = "default_share_icon";

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

void hideLater() {
  base::dispatch::after(PublishInforMationViewController::kMessageSeconds, [] { HudHelper::hideHUD(); });
}

}  // namespace

void PublishInforMationViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(isRelaNmae_ ? CircleTexts::kRealNamePostTitle : CircleTexts::kAnonymousPostTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
  const double width = ui::Screen::main().bounds().width();
  auto self = selfAs<PublishInforMationViewController>();

  auto paper = ui::View::create({0, 0, width, 160});
  paper->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(paper);
  textView_ = PlaceholderTextView::create({10, 10, width - 20, 130});
  textView_->setFont(ui::Font::systemFont(14));
  textView_->setBackgroundColor(ui::Color::clearColor());
  textView_->setPlaceholder(kHint);
  textView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
  view()->addSubview(textView_);

  auto send = ui::Button::create(ui::Button::Type::Custom, {0, 0, 40, 30});
  send->setTitle(std::string(kSend));
  send->setTitleColor(ui::Color::whiteColor());
  send->setTag(kSendTag);
  send->addTarget(self, &PublishInforMationViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(send));

  // The link card.
  auto area = ui::View::create({0, textView_->frame().maxY() + 20, width, 100});
  area->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(area);
  auto line = ui::View::create({16, 10, width, 1});
  line->setBackgroundColor(hex("#e8e8e8"));
  area->addSubview(line);
  auto card = ui::View::create({16, 25, width - 32, 61});
  card->setBackgroundColor(hex("#f2f2f2"));
  area->addSubview(card);
  cardImage_ = ui::ImageView::create(ui::Image::named(kNoPicture));
  cardImage_->setFrame({5, 5, 60, 51});
  cardImage_->setBackgroundColor(ui::Color::whiteColor());
  card->addSubview(cardImage_);
  if (!shareImageUrl_.empty()) cardLoader_.setImageWithURL(cardImage_, shareImageUrl_, ui::Image::named(kNoPicture));
  auto title = ui::Label::create({70, 5, width - 120, 50});
  title->setFont(ui::Font::systemFont(14));
  title->setTextColor(hex("#333333"));
  title->setNumberOfLines(0);
  title->setLineBreakMode(ui::LineBreakMode::CharWrap);
  title->setText(shareTitle_);
  card->addSubview(title);
}

void PublishInforMationViewController::textViewDidChange(ui::TextView& textView) {
  if (base::text::utf16Length(textView.text()) <= static_cast<std::size_t>(kLongestComment)) return;
  textView.setText(base::text::utf16Substr(textView.text(), 0, kLongestComment));
  if (isFirstOne_) return;
  isFirstOne_ = true;
  HudHelper::showSuccess(kTooLong);
  hideLater();
}

void PublishInforMationViewController::RightDown() {
  if (sending_) return;
  sending_ = true;
  textView_->resignFirstResponder();
  HudHelper::showMessage(kSending);
  const CircleApi::SharedLink share{textView_->text(), shareUrl_, shareImageUrl_, shareTitle_, shareId_};
  auto weak = weakSelf<PublishInforMationViewController>();
  CircleApi::shareLink(DoctorInfo::doctorInfo().pid, share, [weak](const ApiAnswer<bool>& answer) {
    HudHelper::hideHUD();
    auto self = weak.lock();
    if (self) self->sending_ = false;
    if (!answer.isAccepted()) {
      HudHelper::showError(kShareFailed);
      return hideLater();
    }
    HudHelper::showSuccess(kShared);
    hideLater();
    if (self)
      if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
  });
}
