#pragma once
// The SMS-code button of the account screens: checks the phone, asks the server to send
// a code, and counts 60 seconds down on the button before it may be asked again. The
// screens differ only in the request's `from`, the empty-phone message and how the
// seconds are written. The owning screen holds it; once the screen lets it go, the
// countdown stops, since nobody could see it any more.

#include <functional>
#include <memory>
#include <string>

#include "Account/AccountApi.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
}

class SmsCodeSender : public std::enable_shared_from_this<SmsCodeSender> {
 public:
  using MessageBlock = std::function<void(const std::string& text)>;
  using TitleBlock = std::function<std::string(int secondsLeft)>;

  struct Style {
    AccountApi::CodeFor purpose;
    std::string emptyPhoneText;  // shown when the phone field is empty
    TitleBlock title;            // the disabled button's text while counting
    bool greyFromStart = true;   // the grey background shows from the start, else from the first tick
  };

  // "重新发送(n)", as registration and recovery write it.
  static std::string resendTitle(int secondsLeft);
  // "n秒", as phone binding writes it.
  static std::string secondsTitle(int secondsLeft);

  // The alert of the owning screen (its showMessage) for as long as the screen lives.
  template <typename Screen>
  static MessageBlock messagesTo(const std::shared_ptr<Screen>& screen) {
    std::weak_ptr<Screen> weak = screen;
    return [weak](const std::string& text) {
      if (auto owner = weak.lock()) owner->showMessage(text);
    };
  }

  // `showMessage` is the owning screen's alert; capture the screen weakly.
  static std::shared_ptr<SmsCodeSender> create(std::shared_ptr<ui::Button> button, Style style,
                                               MessageBlock showMessage);
  SmsCodeSender(std::shared_ptr<ui::Button> button, Style style, MessageBlock showMessage);
  ~SmsCodeSender();
  SmsCodeSender(const SmsCodeSender&) = delete;
  SmsCodeSender& operator=(const SmsCodeSender&) = delete;

  // The button's action with the phone field's text, which goes, and is told, without the
  // blank characters around it.
  void getCodeAction(const std::string& typedPhone);
  // One tick of the countdown.
  void onTimer();

  int sec() const { return sec_; }
  bool isCounting() const;

 private:
  void startCountdown();
  void stopTimer();

  std::weak_ptr<ui::Button> button_;
  Style style_;
  MessageBlock showMessage_;
  std::shared_ptr<base::Timer> timer_;
  int sec_ = 0;
};
