/*
 * Shows a web page and slides it aside to make room for a button menu at the right edge.
 * viewDidLoad builds the web view, the hidden menu and two constraint objects whose constants hold
 * the menu state: a leading constant of zero means closed, so no separate flag is kept.
 * setMenuOpen changes the constants, and layoutPage turns them into frames. While the menu is
 * open, a clear overlay beside it closes it on a tap. A menu button either steps back in this web
 * view or pushes a second controller with a sub page.
 */
#include "Clinic/DoctorOneDayViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/SecondDoctorOneDayViewController.h"
#include "base/Reachability.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/WebView.h"

namespace {

namespace doctorOneDayTexts = ClinicTexts::DoctorOneDay;

constexpr double kBarButtonSide = 30;
constexpr double kMenuButtonHeight = 44;

}  // namespace

void DoctorOneDayViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(doctorOneDayTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<DoctorOneDayViewController>();

  auto menuButton = ui::Button::create(ui::Button::Type::Custom, {0, 0, kBarButtonSide, kBarButtonSide});
  menuButton->setBackgroundImage(ui::Image::named(doctorOneDayTexts::kMenuImage));
  menuButton->addTarget(self, &DoctorOneDayViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(menuButton));

  webView_ = ui::WebView::create(view()->bounds());
  webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self));
  view()->addSubview(webView_);
  rightView_ = ui::View::create();
  rightView_->setBackgroundColor(ui::Color::white(0.2));
  double y = 0;
  for (int i = 0; i < static_cast<int>(std::size(doctorOneDayTexts::kMenu)); ++i) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {0, y, kMenuWidth, kMenuButtonHeight});
    // The tag is all that onclickRightDrawerButton has to tell the buttons apart, so the order of
    // kMenu has to agree with the tag constants.
    button->setTag(doctorOneDayTexts::kFirstMenuTag + i);
    button->setTitle(std::string(doctorOneDayTexts::kMenu[i]));
    button->addTarget(self, &DoctorOneDayViewController::onclickRightDrawerButton, ui::Control::TouchUpInside);
    rightView_->addSubview(button);
    y += kMenuButtonHeight;
  }
  rightView_->setHidden(true);
  view()->addSubview(rightView_);
  // layoutPage reads both constants, so they have to exist before the first call below.
  webViewLeading_ = ui::LayoutConstraint::create(view(), 0);
  webviewTrailing_ = ui::LayoutConstraint::create(view(), 0);
  layoutPage();

  // While the network is there the column is always fresh; without it a stored copy will do.
  const auto policy = base::Reachability::shared().isReachable()
                          ? ui::WebRequest::CachePolicy::ReloadIgnoringLocalCacheData
                          : ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad;
  webView_->loadRequest({.url = ClinicApi::doctorDayAddress(ClinicApi::DoctorDayPage::Home),
                         .cachePolicy = policy,
                         .timeoutInterval = kTimeout});
}

void DoctorOneDayViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Skips a layout pass that comes before viewDidLoad has made the web view, which layoutPage
  // dereferences.
  if (webView_) layoutPage();
}

void DoctorOneDayViewController::layoutPage() {
  const ui::Rect bounds = view()->bounds();
  // With the menu open the constants are -130 and 130. On a view 320 points wide the frame then
  // starts at -130 and is 320 + 130 - 130 = 320 wide, so the page shifts left without being
  // resized.
  webView_->setFrame({webViewLeading_->constant(), 0,
                      bounds.width() - webViewLeading_->constant() - webviewTrailing_->constant(), bounds.height()});
  rightView_->setFrame({bounds.width() - kMenuWidth, 0, kMenuWidth, bounds.height()});
}

void DoctorOneDayViewController::RightDown() { setMenuOpen(webViewLeading_->constant() == 0); }

void DoctorOneDayViewController::closeMenu() { setMenuOpen(false); }

void DoctorOneDayViewController::setMenuOpen(bool open) {
  // Neither showing nor hiding the menu waits for the animation.
  if (open) rightView_->setHidden(false);
  webViewLeading_->setConstant(open ? -kMenuWidth : 0);
  webviewTrailing_->setConstant(open ? kMenuWidth : 0);
  std::weak_ptr<DoctorOneDayViewController> weak = weakSelf<DoctorOneDayViewController>();
  // The weak handle keeps a pending animation block from prolonging the controller's life.
  ui::View::animate(kMenuDuration, [weak] {
    if (auto self = weak.lock()) self->layoutPage();
  });
  // An earlier overlay goes first, so opening twice never stacks two, and closing leaves none
  // behind to swallow touches meant for the page.
  if (overlay_) overlay_->removeFromSuperview();
  overlay_.reset();
  if (!open) {
    rightView_->setHidden(true);
    return;
  }
  const ui::Rect screen = ui::Screen::main().bounds();
  // Stops 130 points short of the screen's width so that the menu buttons stay touchable: 190
  // points wide on a 320 point screen.
  overlay_ = ui::View::create({0, 0, screen.width() - kMenuWidth, screen.height()});
  overlay_->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(selfAs<DoctorOneDayViewController>(), &DoctorOneDayViewController::closeMenu);
  overlay_->addGestureRecognizer(tap);
  view()->addSubview(overlay_);
}

void DoctorOneDayViewController::onclickRightDrawerButton(ui::Button& sender) {
  // Comes before the switch so that going back, too, closes the menu.
  if (webViewLeading_->constant() != 0) closeMenu();
  using Page = ClinicApi::DoctorDayPage;
  // A tag without a case of its own ends up here, and this page is opened without an analytics
  // event.
  Page page = Page::About;
  switch (sender.tag()) {
    case doctorOneDayTexts::kBackTag: return goback();
    case doctorOneDayTexts::kContributeTag:
      services::Analytics::shared()->event(doctorOneDayTexts::kContributeEvent);
      page = Page::Contribute;
      break;
    case doctorOneDayTexts::kActivityTag:
      services::Analytics::shared()->event(doctorOneDayTexts::kActivityEvent);
      page = Page::Activity;
      break;
    default: break;
  }
  auto second = AllocDeallocViewController::create<SecondDoctorOneDayViewController>();
  second->setUrl(ClinicApi::doctorDayAddress(page));
  if (auto navigation = navigationController()) navigation->pushViewController(second, true);
}

void DoctorOneDayViewController::goback() {
  // Without history the button has no effect beyond closing the menu.
  if (webView_->canGoBack()) webView_->goBack();
}

void DoctorOneDayViewController::webViewDidStartLoad(ui::WebView&) { addLoading(); }

void DoctorOneDayViewController::webViewDidFinishLoad(ui::WebView&) { removeLoading(); }

void DoctorOneDayViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  // Takes down what webViewDidStartLoad put up; a failed load must not leave the loading sign
  // standing.
  removeLoading();
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
