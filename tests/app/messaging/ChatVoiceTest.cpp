#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/DXRecordView.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Messaging/EMVoiceConverter.h"
#include "Messaging/MessageExtension.h"
#include "VoiceFiles.h"
#include "base/NotificationCenter.h"
#include "media/ProximitySensor.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Window.h"

namespace messaging_test {
namespace {

class ChatVoiceTest : public ChatFixture {
 protected:
  static std::shared_ptr<EMCDDeviceManager> device() { return EMCDDeviceManager::sharedInstance(); }
  std::shared_ptr<DXMessageToolBar> bar() const { return harness->find<DXMessageToolBar>(); }

  // No key of the bar shows the record button: the tests uncover it.
  ui::Point recordButtonCentre() const {
    auto button = bar()->recordButton();
    button->setHidden(false);
    const ui::Rect r = button->bounds();
    return button->convertPointTo({r.midX(), r.midY()}, nullptr);
  }
  void touch(ui::Touch::Phase phase, ui::Point at) {
    ASSERT_TRUE(harness->window()->sendTouch(phase, at));
    base::RunLoop::main().runPending();
  }
  // A press on the record button held for `seconds`, let go inside or dragged out first.
  void record(double seconds, bool letGoInside = true) {
    const ui::Point in = recordButtonCentre();
    touch(ui::Touch::Phase::Began, in);
    harness->advance(seconds);
    if (!letGoInside) {
      const ui::Point out{in.x, in.y - 200};
      touch(ui::Touch::Phase::Moved, out);
      touch(ui::Touch::Phase::Ended, out);
    } else {
      touch(ui::Touch::Phase::Ended, in);
    }
  }
  std::vector<std::shared_ptr<services::im::Message>> stored() {
    return conversation()->loadNumbersOfMessages(100, INT64_MAX);
  }
  std::vector<std::string> voiceFolder() const {
    std::vector<std::string> names;
    if (base::files::isDirectory(EMCDDeviceManager::voiceFolder()))
      for (const auto& entry : std::filesystem::directory_iterator(EMCDDeviceManager::voiceFolder()))
        names.push_back(entry.path().extension().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A voice of `seconds` the patient left, as an AMR file.
  void leaveVoice(const std::string& id, double seconds, double at) {
    const auto path = sandbox.home() / (id + "-sent.amr");
    ASSERT_TRUE(base::files::writeAtomically(
        path, amrFile(encode(voiceLike(static_cast<std::size_t>(seconds * 8000)), media::AmrEncoder::Mode::MR122))));
    leave(kPatientIm, id, at, services::im::MessageBody::makeVoice(path.string(), static_cast<int>(seconds), id + ".amr"),
          names("张三"));
  }
  // The voice bubbles on screen by message id.
  std::map<std::string, std::shared_ptr<EMChatAudioBubbleView>> bubbles() const {
    std::map<std::string, std::shared_ptr<EMChatAudioBubbleView>> out;
    for (const auto& view : ui::automation::frontToBack())
      if (auto bubble = std::dynamic_pointer_cast<EMChatAudioBubbleView>(view); bubble && bubble->model())
        out.emplace(bubble->model()->messageId(), bubble);
    return out;
  }
  bool playing(const std::string& id) const { return bubbles().at(id)->animationImageView()->isAnimating(); }
  bool dotShown(const std::string& id) const { return !bubbles().at(id)->isReadView()->isHidden(); }
  void tapVoice(const std::string& id) {
    ASSERT_TRUE(harness->tap(bubbles().at(id))) << harness->lastError();
    settle();
  }
  bool storedAsPlayed(const std::string& id) {
    return MessageExtension::isPlayed(conversation()->loadMessage(id)->ext());
  }
};

TEST_F(ChatVoiceTest, ARecordingGoesOutAsAVoiceMessageOfItsWholeSeconds) {
  openChat();
  const ui::Point button = recordButtonCentre();
  touch(ui::Touch::Phase::Began, button);
  auto overlay = std::dynamic_pointer_cast<DXRecordView>(bar()->recordView());
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->superview(), chat->view()) << "the overlay stands over the chat";
  EXPECT_TRUE(device()->isRecording());
  harness->advance(2.6);
  touch(ui::Touch::Phase::Ended, button);
  EXPECT_FALSE(overlay->superview());
  ASSERT_TRUE(harness->runUntil([&] { return !rows().empty() && rows().back() == "me voice 2'"; }));

  const auto messages = stored();
  ASSERT_EQ(messages.size(), 1u);
  const auto body = messages[0]->bodies().at(0);
  EXPECT_EQ(body.type, services::im::BodyType::Voice);
  EXPECT_EQ(body.duration, 2);
  EXPECT_EQ(EMVoiceConverter::isAMRFile(body.localPath), 1);
  // 2.6 s of 20 ms frames behind the magic.
  EXPECT_EQ(base::files::size(body.localPath), 6u + 130u * 32u);
  const auto ext = messages[0]->ext();
  EXPECT_EQ(MessageExtension::text(ext, MessageExtension::kFromRealName), "王示例");
  EXPECT_EQ(MessageExtension::text(ext, MessageExtension::kToRealName), "张三");
  EXPECT_EQ(voiceFolder(), std::vector<std::string>{".amr"}) << "the recorded WAV is gone";
  // The patient hears it.
  auto patient = services::im::Client::create(hub->connect());
  ASSERT_FALSE(patient->registerSDK("clinic#doctors", "apns").has_value());
  bool in = false;
  patient->asyncLogin(kPatientIm, "pw-patient", [&](base::Value, std::optional<services::im::Error> error) {
    in = !error;
  });
  ASSERT_TRUE(harness->runUntil([&] { return in; }));
  ASSERT_TRUE(harness->runUntil([&] { return patient->conversationForChatter(kDoctorIm, false)->latestMessage() != nullptr; }));
  EXPECT_EQ(patient->conversationForChatter(kDoctorIm, false)->latestMessage()->bodies().at(0).type,
            services::im::BodyType::Voice);
}

TEST_F(ChatVoiceTest, RecordingsThatAreTooShortCancelledOrInterruptedSendNothing) {
  openChat();
  record(0.5);
  ASSERT_TRUE(harness->runUntil([&] {
    auto shown = harness->briefMessages();
    return std::find(shown.begin(), shown.end(), "录音时间太短") != shown.end();
  }));
  harness->advance(1.0);
  EXPECT_FALSE(device()->isRecording());

  record(3.0, false);
  EXPECT_FALSE(device()->isRecording()) << "dragged out and let go: dropped";

  const ui::Point button = recordButtonCentre();
  touch(ui::Touch::Phase::Began, button);
  ASSERT_TRUE(device()->isRecording());
  client->reportRecordInterrupted();
  settle();
  EXPECT_FALSE(device()->isRecording()) << "a call cuts the recording off";
  EXPECT_FALSE(bar()->recordView()->superview());
  harness->advance(2.0);
  touch(ui::Touch::Phase::Ended, button);

  // The same when the application goes to the background mid-press.
  touch(ui::Touch::Phase::Began, button);
  base::NotificationCenter::defaultCenter().post("applicationDidEnterBackground");
  EXPECT_FALSE(device()->isRecording());
  harness->advance(2.0);
  touch(ui::Touch::Phase::Ended, button);

  settle();
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(rows().empty());
  // The next press records again.
  record(1.2);
  ASSERT_TRUE(harness->runUntil([&] { return stored().size() == 1; }));
}

TEST_F(ChatVoiceTest, ATapPlaysAVoiceMarksItPlayedAndASecondTapOrAnotherVoiceStopsIt) {
  leaveVoice("long", 3, kNow - 10 * kMinute);
  leaveVoice("short", 1, kNow - 9 * kMinute);
  openChat();
  ASSERT_TRUE(harness->runUntil([&] {
    return conversation()->loadMessage("short")->bodies().at(0).attachmentStatus == services::im::DownloadStatus::Succeeded;
  }));
  settle();
  ASSERT_EQ(bubbles().size(), 2u);
  EXPECT_TRUE(dotShown("long"));
  EXPECT_FALSE(playing("long"));

  tapVoice("long");
  EXPECT_TRUE(playing("long"));
  EXPECT_FALSE(dotShown("long"));
  EXPECT_TRUE(storedAsPlayed("long"));
  EXPECT_TRUE(device()->isPlaying());
  EXPECT_FALSE(storedAsPlayed("short"));

  // Another voice stops the first.
  tapVoice("short");
  EXPECT_FALSE(playing("long"));
  EXPECT_TRUE(playing("short"));
  harness->advance(1.0);
  settle();
  EXPECT_FALSE(playing("short")) << "its end stops the animation";
  EXPECT_FALSE(device()->isPlaying());

  // A second tap stops it; rows made anew meanwhile keep showing which voice plays.
  tapVoice("long");
  base::NotificationCenter::defaultCenter().post(ui::Application::kDidBecomeActiveNotification);
  settle();
  EXPECT_TRUE(playing("long"));
  EXPECT_FALSE(dotShown("long"));
  tapVoice("long");
  EXPECT_FALSE(playing("long"));
  EXPECT_FALSE(device()->isPlaying());
  harness->advance(5.0);
  settle();
  EXPECT_FALSE(playing("long"));
}

TEST_F(ChatVoiceTest, AVoiceThatArrivesWhileTheChatIsOpenIsFetchedWhenTouched) {
  openChat();
  leaveVoice("new", 1, kNow - kMinute);
  settle();
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_NE(conversation()->loadMessage("new")->bodies().at(0).attachmentStatus, services::im::DownloadStatus::Succeeded);
  tapVoice("new");
  ASSERT_TRUE(harness->runUntil([&] { return device()->isPlaying(); }));
  settle();
  EXPECT_TRUE(playing("new"));
  EXPECT_TRUE(storedAsPlayed("new"));
}

TEST_F(ChatVoiceTest, AVoiceThatCannotBePlayedSaysSo) {
  leaveVoice("broken", 2, kNow - kMinute);
  openChat();
  ASSERT_TRUE(harness->runUntil([&] {
    return conversation()->loadMessage("broken")->bodies().at(0).attachmentStatus == services::im::DownloadStatus::Succeeded;
  }));
  ASSERT_TRUE(base::files::writeAtomically(conversation()->loadMessage("broken")->bodies().at(0).localPath, "no voice"));
  settle();
  tapVoice("broken");
  auto shown = harness->briefMessages();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "语音处理失败"), shown.end());
  EXPECT_FALSE(playing("broken"));
  EXPECT_FALSE(device()->isPlaying());
}

TEST_F(ChatVoiceTest, TheChatHearsTheSensorSwitchesItOffAndStopsItsVoiceWhenItGoes) {
  leaveVoice("voice", 3, kNow - kMinute);
  openChat();
  EXPECT_EQ(device()->delegate(), chat);
  ASSERT_TRUE(harness->runUntil([&] {
    return conversation()->loadMessage("voice")->bodies().at(0).attachmentStatus == services::im::DownloadStatus::Succeeded;
  }));
  settle();
  tapVoice("voice");
  ASSERT_TRUE(device()->isPlaying());
  ASSERT_TRUE(device()->enableProximitySensor());
  media::ProximitySensor::shared()->setProximityReading(true);
  EXPECT_TRUE(device()->isCloseToUser());
  chat.reset();
  ASSERT_TRUE(harness->back());
  settle();
  EXPECT_FALSE(device()->isProximitySensorEnabled());
  EXPECT_FALSE(device()->isPlaying()) << "leaving the chat stops its voice";
}

}  // namespace
}  // namespace messaging_test
