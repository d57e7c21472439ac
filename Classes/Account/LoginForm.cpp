/*
 * Builds the log-in form, fills it from the remembered log-in and runs a log-in on behalf of the
 * screen that shows it. A screen makes the root view, calls build with it, attaches its own
 * actions to the returned buttons and then fills the fields. The log-in proper belongs to
 * AccountSession; logIn here supplies the steps that tie its progress to the screen's keyboard,
 * overlay and messages.
 */
#include "Account/LoginForm.h"

#include <utility>

#include "Account/AccountTexts.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Tool/BasicViewController.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace {

namespace loginFormTexts = AccountTexts::LoginForm;

constexpr const char* kAccentColor = "#0dc3ce";

constexpr const char* kDefaultAvatar = "icon_default";
constexpr const char* kRememberedAvatarLabel = "the remembered log-in's avatar";

class LoginView : public ui::View {
 public:
  LoginView(ui::Rect frame, std::function<void(const ui::Touch&)> touched)
      : ui::View(frame), touched_(std::move(touched)) {}
  void touchesBegan(const ui::Touch& touch) override {
    if (touched_) touched_(touch);
  }

 private:
  std::function<void(const ui::Touch&)> touched_;
};

// A text that does not parse as a colour gives grey, so callers have a usable colour in either
// case.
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

}  // namespace

// The view keeps `touched` for as long as it lives, so a block that holds the view's owner
// strongly would make the two keep each other alive.
std::shared_ptr<ui::View> LoginForm::rootView(std::function<void(const ui::Touch&)> touched) {
  return std::make_shared<LoginView>(ui::Screen::main().bounds(), std::move(touched));
}

// Frames are computed once from the root's present width, so the root needs its final size
// beforehand. At a width of 320 the inputs are 260 wide, the avatar starts at 120, and the
// registration link runs from 200 to 290, as far from the right edge as the recovery link is from
// the left.
LoginForm LoginForm::build(ui::View& root, double top) {
  root.setBackgroundColor(ui::Color::whiteColor());
  const double width = root.bounds().size.width;
  const double inner = width - 60;
  const double avatarSide = 80;
  LoginForm form;

  form.avatar = ui::ImageView::create({(width - avatarSide) / 2, top + 30, avatarSide, avatarSide});
  root.addSubview(form.avatar);

  form.phone = makeField({30, top + 130, inner, 44}, "手机号/用户名");
  form.phone->setReturnKeyType(ui::ReturnKeyType::Next);
  root.addSubview(form.phone);

  form.password = makeField({30, top + 184, inner, 44}, "密码");
  form.password->setSecureTextEntry(true);
  form.password->setReturnKeyType(ui::ReturnKeyType::Done);
  root.addSubview(form.password);

  form.login = makeButton({30, top + 248, inner, 44}, loginFormTexts::kLoginTitle, ui::Color::whiteColor());
  form.login->setBackgroundColor(hexColor(kAccentColor));
  form.login->setCornerRadius(4);
  root.addSubview(form.login);

  const ui::Color linkColor = hexColor(kAccentColor);
  form.findPwd = makeButton({30, top + 304, 90, 30}, loginFormTexts::kFindPwdTitle, linkColor);
  root.addSubview(form.findPwd);
  form.signUp = makeButton({width - 120, top + 304, 90, 30}, loginFormTexts::kRegisterTitle, linkColor);
  root.addSubview(form.signUp);
  form.visitor =
      makeButton({(width - 120) / 2, top + 360, 120, 30}, loginFormTexts::kExperienceTitle, ui::Color::grayColor());
  root.addSubview(form.visitor);
  return form;
}

void LoginForm::fillFromRememberedLogin(bool inPlaceOfSession) const {
  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  phone->setText(remembered.phone);
  password->setText(remembered.password);
  // The remembered password, or the doctor's record, that could not be read signed the doctor
  // out: said here, where the doctor logs in again. So is a doctor still signed in whose
  // remembered log-in lacks what renews his session (its write failed, or never came).
  const bool incomplete = inPlaceOfSession && DoctorIdenTool::backIden() != DoctorIdenTool::kVisitor &&
                          (NSStringZV::empty(remembered.phone) || NSStringZV::empty(remembered.password));
  // takeEndedUnreadable stands first and so is called on each fill, whatever the other conditions
  // say; further back, an earlier true would skip it. Several causes at once still give a single
  // message. For `incomplete`, a signed-in doctor with a phone but no remembered password counts,
  // while a visitor does not.
  if (AccountSession::takeEndedUnreadable() || remembered.passwordLost || DoctorInfo::recordUnreadable() || incomplete)
    ScreenMessage::showMessage(AccountTexts::kRememberedLoginUnreadableText);
  // Set before the bytes are looked at, so the avatar has a picture when there are none.
  avatar->setImage(ui::Image::named(kDefaultAvatar));
  if (!remembered.iconData.empty())
    avatar->setImageData(kRememberedAvatarLabel,
                         std::string(remembered.iconData.begin(), remembered.iconData.end()));
}

void LoginForm::logIn(const std::shared_ptr<BasicViewController>& screen, const std::string& phone,
                      const std::string& password, AccountSession::Origin origin, std::function<void()> signedIn) {
  AccountSession::Steps steps;
  steps.sending = [screen] {
    screen->view()->endEditing(true);
    screen->addLoading();
  };
  steps.imAnswered = [screen] { screen->removeLoading(); };
  steps.done = [screen, signedIn = std::move(signedIn)](const AccountSession::Outcome& outcome) {
    using Kind = AccountSession::Outcome::Kind;
    // For Refused and Failed the overlay is taken down here. For the other outcomes this step
    // leaves it alone, and its removal rests with imAnswered above; a new kind of outcome has to
    // be placed on one side or the other.
    if (outcome.kind == Kind::Refused || outcome.kind == Kind::Failed) screen->removeLoading();
    // Any outcome but SignedIn ends with its text, and the screen's `signedIn` block does not run.
    if (outcome.kind != Kind::SignedIn) {
      ScreenMessage::showMessage(outcome.text);
      return;
    }
    if (signedIn) signedIn();
  };
  // A text returned by the call itself is shown directly, without passing through `done`.
  if (auto refusal = AccountSession::logIn(phone, password, origin, std::move(steps)))
    ScreenMessage::showMessage(*refusal);
}
