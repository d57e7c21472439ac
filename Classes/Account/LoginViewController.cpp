#include "Account/LoginViewController.h"

#include <optional>
#include <utility>

#include "Account/AccountKeys.h"
#include "Account/ChooseIdenViewController.h"
#include "Account/DoctorInfo.h"
#include "Account/FindPwdController.h"
#include "Account/LoginRequest.h"
#include "Account/LogoutInfo.h"
#include "Shell/AppDelegate.h"
#include "Shell/UIBarButtonItemZV.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "services/Push.h"
#include "services/im/Client.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace {

constexpr const char* kDefaultAvatar = "icon_default";
constexpr const char* kAvatarBorderColor = "#89d2dc";
constexpr const char* kAccentColor = "#0dc3ce";
constexpr double kAvatarCornerRadius = 3.5;
constexpr double kAvatarBorderWidth = 3.5;
constexpr double kKeyboardAnimation = 0.1;
constexpr double kRaisedViewY = -60;
constexpr double kViewY = 64;

// The screen's root view: a touch that reaches the background ends editing.
class LoginView : public ui::View {
 public:
  LoginView(ui::Rect frame, std::weak_ptr<LoginViewController> screen) : ui::View(frame), screen_(std::move(screen)) {}
  void touchesBegan(const ui::Touch& touch) override {
    if (auto screen = screen_.lock()) screen->touchesBegan(touch);
  }

 private:
  std::weak_ptr<LoginViewController> screen_;
};

ui::Color hexColor(const char* hex) {
  return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::grayColor());
}

std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, const char* placeholder) {
  auto field = ui::TextField::create(frame);
  field->setPlaceholder(placeholder);
  field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
  field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
  return field;
}

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const char* title, const ui::Color& color) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setTitle(std::string(title), ui::Control::Normal);
  button->setTitleColor(color, ui::Control::Normal);
  return button;
}

std::shared_ptr<ui::Window> applicationWindow(ui::ViewController& screen) {
  if (auto delegate = AppDelegate::shared())
    if (auto window = delegate->window()) return window;
  if (screen.isViewLoaded())
    if (auto window = screen.view()->window()) return window;
  return ui::Application::shared().keyWindow();
}

bool isSmallScreen() { return ui::Screen::main().bounds().size.height == LoginViewController::kSmallScreenHeight; }

}  // namespace

LoginViewController::~LoginViewController() {
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::ViewController*>(this));
}

void LoginViewController::loadView() {
  auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  setView(std::make_shared<LoginView>(ui::Screen::main().bounds(), self));
}

void LoginViewController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;
  const double inner = width - 60;
  const double avatarSide = 80;

  auto avatar = ui::ImageView::create({(width - avatarSide) / 2, 30, avatarSide, avatarSide});
  root->addSubview(avatar);
  avatarImageView_ = avatar;

  auto phone = makeField({30, 130, inner, 44}, "手机号/用户名");
  phone->setReturnKeyType(ui::ReturnKeyType::Next);
  root->addSubview(phone);
  tfPhoneNum_ = phone;

  auto password = makeField({30, 184, inner, 44}, "密码");
  password->setSecureTextEntry(true);
  password->setReturnKeyType(ui::ReturnKeyType::Done);
  root->addSubview(password);
  tfPwd_ = password;

  auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  auto login = makeButton({30, 248, inner, 44}, kLoginTitle, ui::Color::whiteColor());
  login->setBackgroundColor(hexColor(kAccentColor));
  login->setCornerRadius(4);
  login->addTarget(self, &LoginViewController::loginAction, ui::Control::TouchUpInside);
  root->addSubview(login);

  const ui::Color linkColor = hexColor(kAccentColor);
  auto findPwd = makeButton({30, 304, 90, 30}, kFindPwdTitle, linkColor);
  findPwd->addTarget(self, &LoginViewController::findPwdAction, ui::Control::TouchUpInside);
  root->addSubview(findPwd);

  auto signUp = makeButton({width - 120, 304, 90, 30}, kRegisterTitle, linkColor);
  signUp->addTarget(self, &LoginViewController::gotoRegisterView, ui::Control::TouchUpInside);
  root->addSubview(signUp);

  auto visitor = makeButton({(width - 120) / 2, 360, 120, 30}, kExperienceTitle, ui::Color::grayColor());
  visitor->addTarget(self, &LoginViewController::gotoExperienceView, ui::Control::TouchUpInside);
  root->addSubview(visitor);
}

void LoginViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The log-in screen is the bottom of its stack or stands in for it: no way back.
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::createWithCustomView(UIBarButtonItemZV::detail::pictureButton("", "")));
  buildLayout();

  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  tfPhoneNum()->setText(remembered.phone);
  tfPwd()->setText(remembered.password);
  std::shared_ptr<const ui::Image> avatar;
  if (!remembered.iconData.empty())
    avatar = ui::Image::withData(
        std::string_view(reinterpret_cast<const char*>(remembered.iconData.data()), remembered.iconData.size()));
  if (!avatar || avatar->isEmpty()) avatar = ui::Image::named(kDefaultAvatar);
  avatarImageView()->setImage(avatar);

  auto& center = base::NotificationCenter::defaultCenter();
  std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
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
  auto avatar = avatarImageView();
  avatar->setCornerRadius(kAvatarCornerRadius);
  avatar->setBorderWidth(kAvatarBorderWidth);
  avatar->setBorderColor(hexColor(kAvatarBorderColor));
  avatar->setClipsToBounds(true);
}

void LoginViewController::loginAction() {
  const std::string regId = LoginRequest::pushRegistrationID();
  services::Analytics::shared()->event("login");
  const std::string phone = tfPhoneNum()->text();
  const std::string password = tfPwd()->text();
  if (NSStringZV::empty(phone)) {
    showMessage(kNoPhoneText);
    return;
  }
  if (NSStringZV::empty(password)) {
    showMessage(kNoPasswordText);
    return;
  }
  view()->endEditing(true);
  addLoading();

  auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  // The handlers keep the screen alive: a log-in that the server accepted goes on to the
  // tab shell even when the screen was left meanwhile.
  const bool sent = LoginRequest::send(
      phone, password, regId,
      [self, phone, password](const base::Value& reply) {
        if (!ApiReply::isSuccess(reply)) {
          self->removeLoading();
          self->showMessage(reply.is_object() ? ApiReply::message(reply) : kLoginFailedText);
        } else if (const base::Value& data = base::member(reply, "data"); !data.is_object()) {
          // An acceptance without a doctor cannot be stored or signed in to the IM service.
          base::logError() << "log-in: the accepted reply carries no doctor";
          self->removeLoading();
          self->showMessage(kLoginFailedText);
        } else {
          self->loginSucceeded(data, phone, password);
        }
        base::UserDefaults::standard().removeObjectForKey(kIsTourist);
      },
      [self](const net::Error&) {
        self->removeLoading();
        self->showMessage(kRequestFailedText);
      });
  if (!sent) {
    removeLoading();
    showMessage(kPasswordTooLongText);
  }
}

void LoginViewController::loginSucceeded(const base::Value& data, const std::string& phone,
                                         const std::string& password) {
  LoginRequest::saveRecords(data, phone, password);
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(true, ZVTabBarController::kLoginState);
  // The typed password is a secret: kept in the secure store, not in the user defaults.
  if (!base::SecureStore::shared().set(std::string(AccountKeys::kPassword), password))
    base::logError() << "log-in: the password was not kept";
  defaults.setObject(base::Value(phone), AccountKeys::kPhone);
  defaults.synchronize();
  loginIMSDK();
}

void LoginViewController::loginIMSDK() {
  initDoctorGroup();
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  auto client = services::im::Client::shared();
  client->asyncLogin(
      doctor.huanxin_username, doctor.huanxin_password,
      [self, client](base::Value loginInfo, std::optional<services::im::Error> error) {
        self->removeLoading();
        if (error || loginInfo.is_null()) {
          self->showMessage(kLoginFailedText);
          return;
        }
        client->setIsAutoLoginEnabled(true);
        client->setIsAutoFetchBuddyList(true);
        const DoctorInfo signedIn = DoctorInfo::doctorInfo();
        services::im::PushOptions options = client->pushOptions();
        options.nickname = signedIn.realname;
        options.displayStyle = services::im::PushDisplayStyle::MessageContent;
        client->asyncUpdatePushOptions(options, [](std::optional<services::im::Error>) {});
        services::Push::shared()->setTags({signedIn.pid}, signedIn.pid, &LoginViewController::tagsAliasCallback);
        auto& defaults = base::UserDefaults::standard();
        defaults.setBool(true, ZVTabBarController::kLoginState);
        defaults.synchronize();
        ui::Application::shared().setStatusBarHidden(false);
        auto password = self->tfPwd();
        self->enterTabShell();
        if (password) password->resignFirstResponder();
      });
}

void LoginViewController::initDoctorGroup() { LoginRequest::initDoctorGroup(); }

void LoginViewController::enterTabShell() {
  auto window = applicationWindow(*this);
  removeFromParentViewController();
  if (!window) {
    base::logError() << "log-in: the application has no window for the tab shell";
    return;
  }
  window->setRootViewController(std::make_shared<ZVTabBarController>());
}

void LoginViewController::findPwdAction() {
  services::Analytics::shared()->event("ForgetPwd");
  view()->endEditing(true);
  auto findPwd = AllocDeallocViewController::create<FindPwdController>();
  std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
  findPwd->setResumeBlock([weak](const std::string& phone) {
    if (auto screen = weak.lock()) screen->tfPhoneNum()->setText(phone);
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
  defaults.setBool(true, kIsTourist);
  defaults.synchronize();
  enterTabShell();
}

void LoginViewController::keyboardWillShow(const base::Notification&) {
  if (!isSmallScreen()) return;
  auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  ui::View::animate(kKeyboardAnimation, [self] {
    if (auto navigation = self->navigationController()) navigation->setNavigationBarHidden(true);
    auto frame = self->view()->frame();
    frame.origin.y = kRaisedViewY;
    self->view()->setFrame(frame);
  });
}

void LoginViewController::keyboardWillHide(const base::Notification&) {
  if (!isSmallScreen()) return;
  auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  ui::View::animate(kKeyboardAnimation, [self] {
    if (auto navigation = self->navigationController()) navigation->setNavigationBarHidden(false);
    const auto height = self->view()->frame().size.height;
    self->view()->setFrame({0, kViewY, ui::Screen::main().bounds().size.width, height});
  });
}

void LoginViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void LoginViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

void LoginViewController::tagsAliasCallback(int code, const std::set<std::string>& tags, const std::string& alias) {
  std::string joined;
  for (const auto& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
  base::logInfo() << "push tags: code " << code << ", tags " << joined << ", alias " << alias;
}
