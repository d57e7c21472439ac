#include "Messaging/CallSessionViewController.h"

#include <utility>

#include "Account/DoctorInfo.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Date.h"
#include "base/LocalizedStrings.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace callTexts = MessagingTexts::Call;
namespace callKeys = MessagingKeys::Call;
using services::im::CallReason;
using services::im::CallState;

namespace {

constexpr const char* kBackgroundImage = "callBg.png";
constexpr const char* kHeadImage = "chatListCellHead";
constexpr const char* kSilenceImage = "call_silence";
constexpr const char* kSilenceSelectedImage = "call_silence_h";
constexpr const char* kSpeakerImage = "call_out";
constexpr const char* kSpeakerSelectedImage = "call_out_h";
constexpr double kWideHangup = 200;
constexpr double kNarrowButton = 100;
constexpr double kButtonHeight = 40;
// The centre of the call buttons above the bottom.
constexpr double kButtonsAboveBottom = 120;
constexpr double kToggleSide = 50;
constexpr double kTogglesAboveBottom = 230;

std::shared_ptr<ui::Label> whiteLabel(ui::Rect frame, double size) {
  auto label = ui::Label::create(frame);
  label->setTextColor(ui::Color::whiteColor());
  label->setBackgroundColor(ui::Color::clearColor());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(size));
  return label;
}

std::shared_ptr<ui::Button> toggle(ui::Rect frame, const char* image, const char* selected) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setImage(ui::Image::named(image));
  button->setImage(ui::Image::named(selected), ui::Control::Selected);
  return button;
}

}  // namespace

std::shared_ptr<CallSessionViewController> CallSessionViewController::initCallOutWithSession(
    std::shared_ptr<services::im::CallSession> session) {
  auto screen = create<CallSessionViewController>();
  screen->callType_ = Out;
  screen->chatter_ = session ? session->sessionChatter : std::string();
  screen->callSession_ = std::move(session);
  return screen;
}

std::shared_ptr<CallSessionViewController> CallSessionViewController::initCallInWithSession(
    std::shared_ptr<services::im::CallSession> session) {
  auto screen = initCallOutWithSession(std::move(session));
  screen->callType_ = In;
  return screen;
}

void CallSessionViewController::doctorInit() {
  auto client = services::im::Client::shared();
  client_ = client;
  client->addCallDelegate(std::weak_ptr<services::im::CallDelegate>(selfAs<CallSessionViewController>()));
}

CallSessionViewController::~CallSessionViewController() {
  stopTimer();
  if (auto client = client_.lock()) client->removeCallDelegate(this);
}

void CallSessionViewController::viewDidLoad() {
  AllocDeallocViewController::viewDidLoad();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  auto root = view();
  const ui::Rect bounds = root->bounds();
  const double width = bounds.width();
  auto self = selfAs<CallSessionViewController>();

  bgImageView_ = ui::ImageView::create(bounds);
  bgImageView_->setImage(ui::Image::named(kBackgroundImage));
  root->addSubview(bgImageView_);
  statusLabel_ = whiteLabel({0, 60, width, 20}, 15);
  root->addSubview(statusLabel_);
  headerImageView_ = ui::ImageView::create({(width - 80) / 2, 100, 80, 80});
  headerImageView_->setImage(ui::Image::named(kHeadImage));
  root->addSubview(headerImageView_);
  nameLabel_ = whiteLabel({0, 190, width, 24}, 18);
  nameLabel_->setText(chatter_);
  root->addSubview(nameLabel_);
  timeLabel_ = whiteLabel({0, 220, width, 20}, 14);
  root->addSubview(timeLabel_);

  const double toggleY = bounds.height() - kTogglesAboveBottom;
  silenceButton_ = toggle({width / 4 - kToggleSide / 2, toggleY, kToggleSide, kToggleSide}, kSilenceImage,
                          kSilenceSelectedImage);
  silenceButton_->addTarget(self, &CallSessionViewController::silenceAction, ui::Control::TouchUpInside);
  root->addSubview(silenceButton_);
  silenceLabel_ = whiteLabel({width / 4 - 40, toggleY + kToggleSide + 5, 80, 20}, 13);
  silenceLabel_->setText(callTexts::kSilence);
  root->addSubview(silenceLabel_);
  speakerOutButton_ = toggle({width * 3 / 4 - kToggleSide / 2, toggleY, kToggleSide, kToggleSide}, kSpeakerImage,
                             kSpeakerSelectedImage);
  speakerOutButton_->addTarget(self, &CallSessionViewController::speakerOutAction, ui::Control::TouchUpInside);
  root->addSubview(speakerOutButton_);
  speakerOutLabel_ = whiteLabel({width * 3 / 4 - 40, toggleY + kToggleSide + 5, 80, 20}, 13);
  speakerOutLabel_->setText(callTexts::kSpeaker);
  root->addSubview(speakerOutLabel_);

  hangupButton_ = ui::Button::create(ui::Button::Type::Custom);
  hangupButton_->setTitle(std::string(callTexts::kHangup));
  hangupButton_->setTitleColor(ui::Color::whiteColor());
  hangupButton_->setBackgroundColor(ui::Color::rgb255(230, 60, 60));
  hangupButton_->addTarget(self, &CallSessionViewController::hangupAction, ui::Control::TouchUpInside);
  root->addSubview(hangupButton_);
  answerButton_ = ui::Button::create(ui::Button::Type::Custom);
  answerButton_->setTitle(std::string(callTexts::kAnswer));
  answerButton_->setTitleColor(ui::Color::whiteColor());
  answerButton_->setBackgroundColor(ui::Color::rgb255(40, 180, 90));
  answerButton_->addTarget(self, &CallSessionViewController::answerAction, ui::Control::TouchUpInside);
  layoutForCall();
}

void CallSessionViewController::layoutForCall() {
  auto root = view();
  const ui::Rect bounds = root->bounds();
  const double centreY = bounds.height() - kButtonsAboveBottom;
  if (callType_ == In) {
    statusLabel_->setText(callTexts::kWaiting);
    timeLabel_->setText({});
    callLength_ = 0;
    hangupButton_->setFrame(
        {bounds.width() / 4 - kNarrowButton / 2, centreY - kButtonHeight / 2, kNarrowButton, kButtonHeight});
    answerButton_->setFrame(
        {bounds.width() * 3 / 4 - kNarrowButton / 2, centreY - kButtonHeight / 2, kNarrowButton, kButtonHeight});
    root->addSubview(answerButton_);
    showToggles(false);
  } else {
    statusLabel_->setText(callTexts::kConnecting);
    placeHangupCentred();
  }
}

void CallSessionViewController::showToggles(bool shown) {
  for (const std::shared_ptr<ui::View>& view :
       {std::shared_ptr<ui::View>(silenceButton_), std::shared_ptr<ui::View>(silenceLabel_),
        std::shared_ptr<ui::View>(speakerOutButton_), std::shared_ptr<ui::View>(speakerOutLabel_)})
    view->setHidden(!shown);
}

void CallSessionViewController::placeHangupCentred() {
  const ui::Rect bounds = view()->bounds();
  hangupButton_->setFrame({(bounds.width() - kWideHangup) / 2, bounds.height() - kButtonsAboveBottom - kButtonHeight / 2,
                           kWideHangup, kButtonHeight});
}

std::string CallSessionViewController::timeText(int seconds) {
  if (seconds >= 3600) return base::text::format("%i:%i:%i", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  if (seconds < 60) return base::text::format("00:%i", seconds);
  return base::text::format("%i:%i", seconds / 60, seconds % 60);
}

void CallSessionViewController::timerAction() {
  ++callLength_;
  timeLabel_->setText(timeText(callLength_));
}

void CallSessionViewController::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void CallSessionViewController::callSessionStatusChanged(const services::im::CallSession& session, CallReason reason,
                                                         const std::optional<services::im::Error>& error) {
  if (!callSession_ || session.sessionId != callSession_->sessionId || !isViewLoaded()) return;
  if (error) {
    insertMessageWithStr(callTexts::kFailedMessage);
    statusLabel_->setText(callTexts::kFailedStatus);
    ui::AlertView::create(base::localizedString("error"), error->description,
                          std::weak_ptr<ui::AlertViewDelegate>(selfAs<CallSessionViewController>()),
                          base::localizedString("ok"))
        ->show();
    return;
  }
  if (session.status == CallState::Ended) {
    stopTimer();
    const char* text = callTexts::kEndedMessage;
    if (callLength_ == 0) {
      switch (reason) {
        case CallReason::Busy:
          text = callTexts::kBusyMessage;
          break;
        case CallReason::Reject:
          text = callTexts::kRejectedMessage;
          break;
        case CallReason::Hangup:
          text = callTexts::kCancelledMessage;
          break;
        default:
          break;
      }
    }
    insertMessageWithStr(text);
    statusLabel_->setText(callTexts::kHungUpStatus);
    answerButton_->removeFromSuperview();
    hangupButton_->removeFromSuperview();
    close();
  } else if (session.status == CallState::Accepted) {
    UIViewControllerHUD::hideHud(*this);
    statusLabel_->setText(callTexts::kTalking);
    callLength_ = 0;
    stopTimer();
    std::weak_ptr<CallSessionViewController> weak = weakSelf<CallSessionViewController>();
    timer_ = base::RunLoop::main().scheduleTimer(std::weak_ptr<void>(weak.lock()), base::seconds(kTimerInterval), true,
                                                 [weak] {
                                                   if (auto self = weak.lock()) self->timerAction();
                                                 });
    if (callType_ == In) {
      answerButton_->removeFromSuperview();
      placeHangupCentred();
      showToggles(true);
    }
  }
}

void CallSessionViewController::didDismissWithButtonIndex(ui::AlertView&, int) {
  if (auto client = client_.lock(); client && callSession_)
    client->asyncEndCall(callSession_->sessionId, CallReason::None);
  close();
}

void CallSessionViewController::silenceAction(ui::Button& sender) { sender.setSelected(!sender.isSelected()); }

void CallSessionViewController::speakerOutAction(ui::Button& sender) { sender.setSelected(!sender.isSelected()); }

void CallSessionViewController::hangupAction(ui::Button&) {
  stopTimer();
  UIViewControllerHUD::showHudInView(*this, view(), callTexts::kHangingUp);
  const CallReason reason = callType_ == In && callLength_ == 0 ? CallReason::Reject : CallReason::Hangup;
  if (auto client = client_.lock(); client && callSession_) client->asyncEndCall(callSession_->sessionId, reason);
  close();
}

void CallSessionViewController::answerAction(ui::Button&) {
  UIViewControllerHUD::showHudInView(*this, view(), callTexts::kAnswering);
  if (auto client = client_.lock(); client && callSession_) client->asyncAnswerCall(callSession_->sessionId);
}

void CallSessionViewController::insertMessageWithStr(const std::string& text) {
  auto client = client_.lock();
  if (!client || chatter_.empty()) return;
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  services::im::MessageRecord record;
  record.messageId = services::im::MessageRecord::newMessageId();
  record.from = client->loginUsername();
  record.to = chatter_;
  record.conversationChatter = chatter_;
  record.timestamp = static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000);
  record.isRead = true;
  record.deliveryState = services::im::DeliveryState::Delivered;
  record.bodies = {services::im::MessageBody::makeText(text)};
  // The peer's name is not known here; the keys are there all the same.
  record.ext = MessageExtension::make({doctor.realname, doctor.photo, "", ""});
  auto message = services::im::Message::create(std::move(record));
  if (auto error = client->conversationForChatter(chatter_, false)->insertMessage(message)) {
    base::logWarning() << "call: the call message was not kept: " << *error;
    return;
  }
  base::NotificationCenter::defaultCenter().post(
      callKeys::kInsertCallMessageNotification, message.get(),
      {{callKeys::kMessageIdKey, message->messageId()}, {callKeys::kChatterKey, chatter_}});
}

void CallSessionViewController::close() {
  UIViewControllerHUD::hideHud(*this);
  base::NotificationCenter::defaultCenter().post(callKeys::kCloseNotification);
  dismissViewControllerAnimated(true);
}
