#pragma once
// The full-screen voice call with one colleague, rung or ringing: the peer's picture and
// name, where the call stands, its length once answered, silence and speaker toggles, and
// hang-up and answer buttons. It follows its own session's events from the IM client,
// leaves a call message in the chat for how the call went ("insertCallMessage" tells an
// open chat), and closes itself by dismissing: an opener presents it.

#include <memory>
#include <optional>
#include <string>

#include "Tool/AllocDeallocViewController.h"
#include "services/im/CallSession.h"
#include "ui/AlertViewDelegate.h"

namespace base {
class Timer;
}
namespace services::im {
class Client;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class CallSessionViewController : public AllocDeallocViewController,
                                  public services::im::CallDelegate,
                                  public ui::AlertViewDelegate {
 public:
  enum CallType { None = 0, Out = 1, In = 2 };
  static constexpr double kTimerInterval = 1;

  // A call the doctor rang, or one that rings the doctor.
  static std::shared_ptr<CallSessionViewController> initCallOutWithSession(
      std::shared_ptr<services::im::CallSession> session);
  static std::shared_ptr<CallSessionViewController> initCallInWithSession(
      std::shared_ptr<services::im::CallSession> session);

  ~CallSessionViewController() override;
  void doctorInit() override;
  void viewDidLoad() override;

  // The length shown: "00:S" below a minute, "M:S" below an hour, "H:M:S" from there,
  // without padding.
  static std::string timeText(int seconds);

  void silenceAction(ui::Button& sender);
  void speakerOutAction(ui::Button& sender);
  void hangupAction(ui::Button& sender);
  void answerAction(ui::Button& sender);

  void callSessionStatusChanged(const services::im::CallSession& session, services::im::CallReason reason,
                                const std::optional<services::im::Error>& error) override;
  void didDismissWithButtonIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  void layoutForCall();
  void placeHangupCentred();
  void showToggles(bool shown);
  void timerAction();
  void stopTimer();
  // Keeps a text message to the chatter in the chat, read, and tells an open chat.
  void insertMessageWithStr(const std::string& text);
  void close();

  std::shared_ptr<services::im::CallSession> callSession_;
  std::weak_ptr<services::im::Client> client_;
  std::string chatter_;
  CallType callType_ = None;
  int callLength_ = 0;
  std::shared_ptr<base::Timer> timer_;

  std::shared_ptr<ui::ImageView> bgImageView_;
  std::shared_ptr<ui::Label> statusLabel_;
  std::shared_ptr<ui::ImageView> headerImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Button> silenceButton_;
  std::shared_ptr<ui::Label> silenceLabel_;
  std::shared_ptr<ui::Button> speakerOutButton_;
  std::shared_ptr<ui::Label> speakerOutLabel_;
  std::shared_ptr<ui::Button> hangupButton_;
  std::shared_ptr<ui::Button> answerButton_;
};
