/*
 * Runs the log-in form as a screen of its own. loadView makes the root view, and viewDidLoad puts
 * the form on it, wires its buttons and keeps weak references to the controls that later methods
 * use. A log-in and a visit without an account both end in enterTabShell, while password recovery
 * and registration are pushed on the navigation stack. On a small screen the two keyboard handlers
 * slide the view up and back, so a change to one needs its counterpart in the other.
 */
#include "Account/LoginViewController.h"

#include <optional>
#include <utility>

#include "Account/AccountKeys.h"
#include "Account/AccountSession.h"
#include "Account/ChooseIdenViewController.h"
#include "Account/DoctorInfo.h"
#include "Account/FindPwdController.h"
#include "Shell/AppDelegate.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "services/im/Client.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Touch.h"

namespace {

// Only a screen this tall moves its view out of the keyboard's way.
constexpr double kSmallScreenHeight = 480;

constexpr const char* kAvatarBorderColor = "#89d2dc";
constexpr double kAvatarCornerRadius = 3.5;
constexpr double kAvatarBorderWidth = 3.5;
constexpr double kKeyboardAnimation = 0.1;
constexpr double kRaisedViewY = -60;
// The view's resting place on a small screen. With the keyboard up it goes from 64 to -60, a rise
// of 124 points.
constexpr double kViewY = 64;

bool isSmallScreen() { return ui::Screen::main().bounds().size.height == kSmallScreenHeight; }

}  // namespace

LoginViewController::~LoginViewController() {
  // In the destructor no weak pointer to this object can be locked any more, so its observers are
  // removed by plain address, that of the ui::ViewController base.
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::ViewController*>(this));
}

void LoginViewController::loadView() {
  std::weak_ptr<LoginViewController> weak = weakSelf<LoginViewController>();
  // The root view belongs to this screen, so a handler that held the screen strongly would keep
  // both alive for good.
  setView(LoginForm::rootView([weak](const ui::Touch& touch) {
    if (auto screen = weak.lock()) screen->touchesBegan(touch);
  }));
}

void LoginViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The log-in screen is the bottom of its stack or stands in for it: no way back.
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::createWithCustomView(UIBarButtonItemZV::detail::pictureButton("", "")));
  auto self = selfAs<LoginViewController>();
  const LoginForm form = LoginForm::build(*view(), 0);
  form.login->addTarget(self, &LoginViewController::loginAction, ui::Control::TouchUpInside);
  form.findPwd->addTarget(self, &LoginViewController::findPwdAction, ui::Control::TouchUpInside);
  form.signUp->addTarget(self, &LoginViewController::gotoRegisterView, ui::Control::TouchUpInside);
  form.visitor->addTarget(self, &LoginViewController::gotoExperienceView, ui::Control::TouchUpInside);
  // The view holds these controls once the local form is gone; the members only watch them.
  // Methods that lock them without a check rely on this one having run.
  tfPhoneNum_ = form.phone;
  tfPwd_ = form.password;
  avatarImageView_ = form.avatar;
  form.fillFromRememberedLogin(true);

  auto& center = base::NotificationCenter::defaultCenter();
  std::weak_ptr<LoginViewController> weak = self;
  std::weak_ptr<void> owner = weak_from_this();
  center.addObserver(owner, ui::Keyboard::kWillShowNotification, [weak](const base::Notification& note) {
    if (auto screen = weak.lock()) screen->keyboardWillShow(note);
  });
  center.addObserver(owner, ui::Keyboard::kWillHideNotification, [weak](const base::Notification& note) {
    if (auto screen = weak.lock()) screen->keyboardWillHide(note);
  });
}

void LoginViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  ui::Application::shared().setStatusBarHidden(false);
  auto avatar = avatarImageView_.lock();
  avatar->setCornerRadius(kAvatarCornerRadius);
  avatar->setBorderWidth(kAvatarBorderWidth);
  avatar->setBorderColor(UIColorExtension::colorWithHexString(kAvatarBorderColor).value_or(ui::Color::grayColor()));
  avatar->setClipsToBounds(true);
}

void LoginViewController::loginAction() {
  services::Analytics::shared()->event("login");
  auto self = selfAs<LoginViewController>();
  // The block holds the screen strongly, so the screen lives at least as long as the block does.
  LoginForm::logIn(self, tfPhoneNum_.lock()->text(), tfPwd_.lock()->text(), AccountSession::Origin::LoginScreen,
                   [self] {
                     ui::Application::shared().setStatusBarHidden(false);
                     // The field is locked before enterTabShell takes the screen away, so that it
                     // is still there to give up the keyboard afterwards.
                     auto password = self->tfPwd_.lock();
                     self->enterTabShell();
                     if (password) password->resignFirstResponder();
                   });
}

// The common end of a log-in and of a visit: the screen leaves its parent first, then the new
// shell goes up.
void LoginViewController::enterTabShell() {
  removeFromParentViewController();
  AppDelegate::showTabShell();
}

void LoginViewController::findPwdAction() {
  services::Analytics::shared()->event("ForgetPwd");
  view()->endEditing(true);
  auto findPwd = AllocDeallocViewController::create<FindPwdController>();
  std::weak_ptr<LoginViewController> weak = weakSelf<LoginViewController>();
  findPwd->setResumeBlock([weak](const std::string& phone) {
    if (auto screen = weak.lock()) screen->tfPhoneNum_.lock()->setText(phone);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(findPwd, true);
}

void LoginViewController::gotoRegisterView() {
  services::Analytics::shared()->event("register");
  view()->endEditing(true);
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<ChooseIdenViewController>(), true);
}

void LoginViewController::gotoExperienceView() {
  services::Analytics::shared()->event("visitor");
  view()->endEditing(true);
  auto& defaults = base::UserDefaults::standard();
  // The flag is written and synchronized before the shell goes up, so that whatever the shell
  // builds can already read it.
  defaults.setBool(true, AccountKeys::kIsTourist);
  defaults.synchronize();
  enterTabShell();
}

void LoginViewController::keyboardWillShow(const base::Notification&) {
  if (!isSmallScreen()) return;
  auto self = selfAs<LoginViewController>();
  ui::View::animate(kKeyboardAnimation, [self] {
    if (auto navigation = self->navigationController()) navigation->setNavigationBarHidden(true);
    auto frame = self->view()->frame();
    // An absolute position, not a step: a second notification while the keyboard is up leaves the
    // view at -60 instead of raising it again.
    frame.origin.y = kRaisedViewY;
    self->view()->setFrame(frame);
  });
}

void LoginViewController::keyboardWillHide(const base::Notification&) {
  if (!isSmallScreen()) return;
  auto self = selfAs<LoginViewController>();
  ui::View::animate(kKeyboardAnimation, [self] {
    // Undoes keyboardWillShow: the bar returns, and the view goes back to x 0, y 64 at the
    // screen's full width, with its height untouched.
    if (auto navigation = self->navigationController()) navigation->setNavigationBarHidden(false);
    const auto height = self->view()->frame().size.height;
    self->view()->setFrame({0, kViewY, ui::Screen::main().bounds().size.width, height});
  });
}

void LoginViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void LoginViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
