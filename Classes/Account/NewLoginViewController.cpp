/*
 * Puts the log-in form in a screen presented over another one, and closes that screen when it is
 * done. viewDidLoad adds a close button and the form, wires both and keeps weak references to the
 * form's controls. A log-in goes through LoginForm::logIn, then asks for the doctor's profile and
 * dismisses the screen without waiting for the answer. The navigation bar stays hidden here, so
 * the methods that push another screen show it first and viewWillAppear hides it again.
 */
#include "Account/NewLoginViewController.h"

#include <optional>
#include <utility>

#include "Account/AccountApi.h"
#include "Account/AccountTexts.h"
#include "Account/ChooseIdenViewController.h"
#include "Account/FindPwdController.h"
#include "Tool/HudHelper.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Touch.h"

namespace {

namespace newLoginTexts = AccountTexts::NewLogin;

// The profile failure's progress message is taken away after this long.
constexpr double kProfileFailedDuration = 0.8;
// How far the view moves up while the keyboard is up, by screen height; others stay.
constexpr double kKeyboardLiftOn480 = 140;
constexpr double kKeyboardLiftOn568 = 100;

constexpr double kKeyboardAnimation = 0.1;
// Below the status bar: the close button's row, then the form.
constexpr double kFormTop = 64;

// Heights are matched exactly: 480 gives 140, 568 gives 100 and 667, for instance, gives 0, which
// both keyboard handlers take as a sign to leave the view alone.
double keyboardLift() {
  const double height = ui::Screen::main().bounds().size.height;
  if (height == 480) return kKeyboardLiftOn480;
  if (height == 568) return kKeyboardLiftOn568;
  return 0;
}

// A free function with no hold on the screen, because the profile's answer may come after the
// screen is gone.
void showProfileFailure() {
  HudHelper::showError(newLoginTexts::kProfileFailedText);
  base::dispatch::after(kProfileFailedDuration, [] { HudHelper::hideHUD(); });
}

}  // namespace

NewLoginViewController::~NewLoginViewController() {
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::ViewController*>(this));
}

void NewLoginViewController::loadView() {
  std::weak_ptr<NewLoginViewController> weak = selfAs<NewLoginViewController>();
  setView(LoginForm::rootView([weak](const ui::Touch& touch) {
    if (auto screen = weak.lock()) screen->touchesBegan(touch);
  }));
}

void NewLoginViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  auto screen = selfAs<NewLoginViewController>();
  auto close = ui::Button::create(ui::Button::Type::Custom, {10, 20, 60, 44});
  close->setTitle(std::string(newLoginTexts::kCloseTitle), ui::Control::Normal);
  close->setTitleColor(ui::Color::grayColor(), ui::Control::Normal);
  close->addTarget(screen, &NewLoginViewController::onclickCloseButton, ui::Control::TouchUpInside);
  view()->addSubview(close);

  // The form begins 64 points down because the close button takes y 20 to 64 of the same view.
  const LoginForm form = LoginForm::build(*view(), kFormTop);
  form.login->addTarget(screen, &NewLoginViewController::loginAction, ui::Control::TouchUpInside);
  form.findPwd->addTarget(screen, &NewLoginViewController::findPwdAction, ui::Control::TouchUpInside);
  form.signUp->addTarget(screen, &NewLoginViewController::gotoRegisterView, ui::Control::TouchUpInside);
  form.visitor->addTarget(screen, &NewLoginViewController::gotoExperienceView, ui::Control::TouchUpInside);
  tfPhoneNum_ = form.phone;
  tfPwd_ = form.password;
  avatarImageView_ = form.avatar;
  form.fillFromRememberedLogin();

  auto& center = base::NotificationCenter::defaultCenter();
  std::weak_ptr<NewLoginViewController> weak = screen;
  std::weak_ptr<void> owner = weak_from_this();
  center.addObserver(owner, ui::Keyboard::kWillShowNotification, [weak](const base::Notification& note) {
    if (auto screen = weak.lock()) screen->keyboardWillShow(note);
  });
  center.addObserver(owner, ui::Keyboard::kWillHideNotification, [weak](const base::Notification& note) {
    if (auto screen = weak.lock()) screen->keyboardWillHide(note);
  });
}

void NewLoginViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Runs again when a pushed screen is popped, so the bar shown for that screen goes away on
  // return.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
}

void NewLoginViewController::onclickCloseButton() { dismissViewControllerAnimated(true); }

void NewLoginViewController::loginAction() {
  services::Analytics::shared()->event("login");
  auto screen = selfAs<NewLoginViewController>();
  LoginForm::logIn(screen, tfPhoneNum_.lock()->text(), tfPwd_.lock()->text(), AccountSession::Origin::ModalLogin,
                   [screen] {
                     // loadInfo goes first, while the screen is still up, and the password field
                     // is locked before the dismissal can release it. Giving up the keyboard comes
                     // last.
                     screen->loadInfo();
                     auto password = screen->tfPwd_.lock();
                     screen->dismissViewControllerAnimated(true);
                     if (password) password->resignFirstResponder();
                   });
}

void NewLoginViewController::loadInfo() {
  addLoading();
  // The screen closes right after asking: the profile is stored whether or not it is still there.
  std::weak_ptr<NewLoginViewController> weak = selfAs<NewLoginViewController>();
  AccountApi::personalInfo([weak](const ApiAnswer<PersonalInfo>& answer) {
    if (auto screen = weak.lock()) screen->removeLoading();
    const PersonalInfo& info = answer.value();
    // The save runs only for an accepted answer, since the || stops at a refusal. A refused answer
    // and a failed save show the same message.
    if (!answer.isAccepted() || !info.savePersonalInfo(info)) showProfileFailure();
  });
}

void NewLoginViewController::findPwdAction() {
  services::Analytics::shared()->event("ForgetPwd");
  auto findPwd = AllocDeallocViewController::create<FindPwdController>();
  std::weak_ptr<NewLoginViewController> weak = selfAs<NewLoginViewController>();
  // The recovery screen is given this block, so a weak reference keeps it from prolonging the life
  // of the log-in screen.
  findPwd->setResumeBlock([weak](const std::string& phone) {
    if (auto screen = weak.lock()) screen->tfPhoneNum_.lock()->setText(phone);
  });
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false);
    navigation->pushViewController(findPwd, true);
  }
}

void NewLoginViewController::gotoRegisterView() {
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false);
    navigation->pushViewController(AllocDeallocViewController::create<ChooseIdenViewController>(), true);
  }
}

// Ends like the close button: no tourist flag is written and no tab shell is built, as the
// presenting screen is still there underneath.
void NewLoginViewController::gotoExperienceView() {
  services::Analytics::shared()->event("visitor");
  dismissViewControllerAnimated(true);
}

void NewLoginViewController::keyboardWillShow(const base::Notification&) {
  const double lift = keyboardLift();
  if (lift == 0) return;
  auto screen = selfAs<NewLoginViewController>();
  ui::View::animate(kKeyboardAnimation, [screen, lift] {
    auto frame = screen->view()->frame();
    // Set outright, not added to the present position, so repeated notifications do not add up. On
    // a 568 screen y becomes -100, and the form's top goes from 64 to -36.
    frame.origin.y = -lift;
    screen->view()->setFrame(frame);
  });
}

void NewLoginViewController::keyboardWillHide(const base::Notification&) {
  // The same test as in keyboardWillShow, so a view that is never raised is not touched here. The
  // resting place is 0, as no navigation bar is shown above it.
  if (keyboardLift() == 0) return;
  auto screen = selfAs<NewLoginViewController>();
  ui::View::animate(kKeyboardAnimation, [screen] {
    const auto height = screen->view()->frame().size.height;
    screen->view()->setFrame({0, 0, ui::Screen::main().bounds().size.width, height});
  });
}

void NewLoginViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void NewLoginViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
