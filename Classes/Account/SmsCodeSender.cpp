/*
 * Sends an SMS code to a checked phone number and keeps the button disabled while the request runs
 * and for a minute after it is accepted. getCodeAction starts the request, its accepted answer
 * starts the countdown, and onTimer gives the button back at zero. Button and sender are held
 * weakly by the callbacks, so either may go while an answer or a tick is pending.
 */
#include "Account/SmsCodeSender.h"

#include "Account/AccountApi.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenMessage.h"
#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

namespace smsCodeSenderTexts = AccountTexts::SmsCodeSender;

constexpr int kCountdownSeconds = 60;
constexpr const char* kGreyImage = "codeBtngray";

constexpr int kGrey = 210;

std::string sentText(const std::string& phone) {
  std::string text = smsCodeSenderTexts::kSentFormat;
  // The format has to contain %@: without it find gives npos and replace throws.
  text.replace(text.find("%@"), 2, phone);
  return text;
}

}  // namespace

// With 60 seconds left this reads 重新发送(60), and secondsTitle reads 60秒; a style picks one of them
// for its countdown.
std::string SmsCodeSender::resendTitle(int secondsLeft) { return "重新发送(" + std::to_string(secondsLeft) + ")"; }

std::string SmsCodeSender::secondsTitle(int secondsLeft) { return std::to_string(secondsLeft) + "秒"; }

std::shared_ptr<SmsCodeSender> SmsCodeSender::create(std::shared_ptr<ui::Button> button, Style style,
                                                     MessageBlock showMessage) {
  return std::make_shared<SmsCodeSender>(std::move(button), std::move(style), std::move(showMessage));
}

SmsCodeSender::SmsCodeSender(std::shared_ptr<ui::Button> button, Style style, MessageBlock showMessage)
    : button_(button), style_(std::move(style)), showMessage_(std::move(showMessage)) {
  if (button) button->setTitle(std::string(smsCodeSenderTexts::kTitle), ui::Control::Normal);
}

SmsCodeSender::~SmsCodeSender() { stopTimer(); }

bool SmsCodeSender::isCounting() const { return timer_ && timer_->isValid(); }

void SmsCodeSender::getCodeAction(const std::string& typedPhone) {
  const std::string phone = NSStringExtension::trim(typedPhone);
  if (AccountRules::isEmpty(phone)) {
    showMessage_(style_.emptyPhoneText);
    return;
  }
  if (!AccountRules::isValidPhone(phone)) {
    showMessage_(AccountTexts::kWrongPhoneText);
    return;
  }
  auto button = button_.lock();
  if (!button) return;
  // Disabled before the request, so a second tap cannot send another code. An accepted answer
  // leaves it so for the countdown; any other answer enables it again.
  button->setEnabled(false);

  std::weak_ptr<SmsCodeSender> weak = weak_from_this();
  AccountApi::sendCode(phone, style_.purpose, [weak, phone](const ApiAnswer<std::monostate>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isAccepted()) {
      self->showMessage_(sentText(phone));
      self->startCountdown();
      return;
    }
    if (auto button = self->button_.lock()) button->setEnabled(true);
    if (answer.isRefused())
      self->showMessage_(answer.text());
    else
      ScreenMessage::showNetworkFailure();
  });
}

void SmsCodeSender::startCountdown() {
  auto button = button_.lock();
  if (!button) return;
  // A timer still running would lower the count along with the new one, twice a second.
  stopTimer();
  button->setEnabled(false);
  sec_ = kCountdownSeconds;
  std::weak_ptr<SmsCodeSender> weak = weak_from_this();
  timer_ = base::RunLoop::main().scheduleTimer(weak, base::seconds(1), true, [weak] {
    if (auto self = weak.lock()) self->onTimer();
  });
  // The first tick comes a second later, so the full count is shown here. The title is set for the
  // disabled state, leaving the normal one untouched underneath.
  button->setTitle(style_.title(sec_), ui::Control::Disabled);
  if (style_.greyFromStart) button->setBackgroundImage(ui::Image::named(kGreyImage), ui::Control::Disabled);
}

void SmsCodeSender::onTimer() {
  auto button = button_.lock();
  if (!button) {
    stopTimer();
    return;
  }
  // The start shows 60, the first tick 59 and the 59th tick 1; the 60th reaches zero and enables
  // the button instead of showing 0.
  if (--sec_ <= 0) {
    sec_ = 0;
    stopTimer();
    button->setEnabled(true);
    // Cleared, so the button shows its normal title again.
    button->setTitle(std::nullopt, ui::Control::Disabled);
    return;
  }
  button->setBackgroundColor(ui::Color::rgb255(kGrey, kGrey, kGrey));
  // Repeated at each tick, which is also where a style without greyFromStart first turns grey.
  button->setBackgroundImage(ui::Image::named(kGreyImage), ui::Control::Disabled);
  button->setTitle(style_.title(sec_), ui::Control::Disabled);
}

// May be called with no timer, as the destructor does when no countdown ever ran; the reset makes
// isCounting false.
void SmsCodeSender::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}
