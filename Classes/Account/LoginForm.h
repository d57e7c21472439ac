#pragma once
// The form both log-in screens show: the last signed-in doctor's avatar, the phone (or user
// name) and password fields filled from the remembered log-in, and the buttons to log in,
// recover the password, register and look around as a visitor. The screens wire the buttons.

#include <functional>
#include <memory>
#include <string>

#include "Account/AccountSession.h"

namespace ui {
class Button;
class ImageView;
class TextField;
class View;
struct Touch;
}  // namespace ui

class BasicViewController;

class LoginForm {
 public:
  std::shared_ptr<ui::ImageView> avatar;
  std::shared_ptr<ui::TextField> phone;
  std::shared_ptr<ui::TextField> password;
  std::shared_ptr<ui::Button> login;
  std::shared_ptr<ui::Button> findPwd;
  std::shared_ptr<ui::Button> signUp;
  std::shared_ptr<ui::Button> visitor;

  // A screen-sized root view on which a touch that reaches the background calls `touched`.
  static std::shared_ptr<ui::View> rootView(std::function<void(const ui::Touch&)> touched);
  // Builds the form into `root`, its top edge `top` points down.
  static LoginForm build(ui::View& root, double top);
  // The remembered log-in's phone, password and avatar: "icon_default" until its bytes are
  // decoded, and for good without them or when they are no picture. A remembered password
  // that can no longer be read is told in the message alert; so, on the screen that takes the
  // place of a signed-in session, is a remembered log-in that lacks what renews the session.
  void fillFromRememberedLogin(bool inPlaceOfSession = false) const;

  // Logs the phone and password typed on `screen`, which shows the form, in: its keyboard
  // away and its overlay up before the request leaves, the overlay down when the answer
  // comes, and every text there is to show in the message alert. `signedIn` takes it from
  // there. The blocks keep the screen alive: a log-in that the server accepted is carried
  // through even when the screen was left meanwhile.
  static void logIn(const std::shared_ptr<BasicViewController>& screen, const std::string& phone,
                    const std::string& password, AccountSession::Origin origin, std::function<void()> signedIn);
};
