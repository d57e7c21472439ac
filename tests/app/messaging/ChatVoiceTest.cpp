/*
 * Pins down how the chat treats voice: touches on the record button or on a voice bubble have no
 * lasting effect, and the proximity sensor is switched off when the chat goes. Voices are encoded
 * to AMR files in the sandbox and delivered as messages from the patient. Results are read from
 * the stored conversation, the bubbles on screen and the shared device manager, which is one
 * object for all chats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/EMCDDeviceManager.h"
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
    // Shown before the touch, since a hidden view would not receive it. The centre is then
    // converted to the window's coordinates, in which `sendTouch` takes its point.
    button->setHidden(false);
    const ui::Rect r = button->bounds();
    return button->convertPointTo({r.midX(), r.midY()}, nullptr);
  }
  // Runs just the work already queued, without settling, so a test decides itself how long the
  // finger stays down.
  void touch(ui::Touch::Phase phase, ui::Point at) {
    ASSERT_TRUE(harness->window()->sendTouch(phase, at));
    base::RunLoop::main().runPending();
  }
  std::vector<std::shared_ptr<services::im::Message>> stored() {
    return conversation()->loadNumbersOfMessages(100, INT64_MAX);
  }
  std::vector<std::string> voiceFolder() const {
    std::vector<std::string> names;
    // The folder may not exist yet; iterating over it then would throw, so a missing folder reads
    // as empty.
    if (base::files::isDirectory(EMCDDeviceManager::voiceFolder()))
      for (const auto& entry : std::filesystem::directory_iterator(EMCDDeviceManager::voiceFolder()))
        names.push_back(entry.path().extension().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A voice of `seconds` the patient left, as an AMR file.
  void leaveVoice(const std::string& id, double seconds, double at) {
    // Samples are counted at 8000 a second, so 3 seconds are 24000 samples. The message carries
    // whole seconds, with any fraction cut off.
    const auto path = sandbox.home() / (id + "-sent.amr");
    ASSERT_TRUE(base::files::writeAtomically(
        path, amrFile(encode(voiceLike(static_cast<std::size_t>(seconds * 8000)), media::AmrEncoder::Mode::MR122))));
    leave(kPatientIm, id, at, services::im::MessageBody::makeVoice(path.string(), static_cast<int>(seconds), id + ".amr"),
          names("张三"));
  }
  // The voice bubbles on screen by message id.
  std::map<std::string, std::shared_ptr<EMChatAudioBubbleView>> bubbles() const {
    // Keyed by message id, front to back; if an id appeared twice, `emplace` would keep the front
    // one. The helpers below use `at`, which throws when the bubble is not on screen.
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
  // Reads the stored message, not the bubble, so it catches a change that never reached the
  // screen.
  bool storedAsPlayed(const std::string& id) {
    return MessageExtension::isPlayed(conversation()->loadMessage(id)->ext());
  }
};

// The chat records, sends and plays no voice: the bar's record events find no handler, and
// a voice bubble shows the voice the patient left without playing it.
TEST_F(ChatVoiceTest, PressesOnTheRecordButtonRecordNothingAndSendNothing) {
  enum class End { LetGoInside, DraggedOut, Interrupted, Background };
  const struct {
    const char* what;
    End end;
  } cases[] = {{"let go inside", End::LetGoInside},
               {"dragged out", End::DraggedOut},
               {"a call cuts in", End::Interrupted},
               {"the application goes to the background", End::Background}};
  openChat();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::Point button = recordButtonCentre();
    touch(ui::Touch::Phase::Began, button);
    EXPECT_FALSE(device()->isRecording());
    EXPECT_FALSE(bar()->recordView()->superview()) << "no overlay stands over the chat";
    // Holds the finger down for 2.6 seconds, so that an ending is not mistaken for a short tap.
    harness->advance(2.6);
    switch (c.end) {
      case End::LetGoInside: touch(ui::Touch::Phase::Ended, button); break;
      case End::DraggedOut:
        touch(ui::Touch::Phase::Moved, {button.x, button.y - 200});
        touch(ui::Touch::Phase::Ended, {button.x, button.y - 200});
        break;
      case End::Interrupted:
        // The interruption comes while the finger is still down, and the finger is lifted
        // afterwards, so both events are covered.
        client->reportRecordInterrupted();
        settle();
        touch(ui::Touch::Phase::Ended, button);
        break;
      case End::Background:
        base::NotificationCenter::defaultCenter().post("applicationDidEnterBackground");
        touch(ui::Touch::Phase::Ended, button);
        break;
    }
    settle();
    EXPECT_FALSE(device()->isRecording());
    EXPECT_FALSE(bar()->recordView()->superview());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(voiceFolder().empty()) << "no recording was written";
  }
}

TEST_F(ChatVoiceTest, ATouchedVoiceBubbleChangesNothing) {
  leaveVoice("long", 3, kNow - 10 * kMinute);
  leaveVoice("short", 1, kNow - 9 * kMinute);
  openChat();
  // The voices are fetched with the history, so their bubbles show them whole.
  ASSERT_TRUE(harness->runUntil([&] {
    return conversation()->loadMessage("short")->bodies().at(0).attachmentStatus == services::im::DownloadStatus::Succeeded;
  }));
  settle();
  leaveVoice("new", 2, kNow - kMinute);
  settle();
  ASSERT_EQ(bubbles().size(), 3u);
  const auto before = rows();
  // "long" comes twice, to cover a repeated touch on the same bubble.
  for (const char* id : {"long", "short", "new", "long"}) {
    SCOPED_TRACE(id);
    tapVoice(id);
    harness->advance(0.5);
    settle();
    EXPECT_FALSE(device()->isPlaying());
    EXPECT_FALSE(playing(id));
    EXPECT_TRUE(dotShown(id)) << "still unheard";
    EXPECT_FALSE(storedAsPlayed(id));
    EXPECT_TRUE(harness->briefMessages().empty());
    EXPECT_EQ(rows(), before);
  }
  EXPECT_NE(conversation()->loadMessage("new")->bodies().at(0).attachmentStatus,
            services::im::DownloadStatus::Succeeded)
      << "a touch fetches nothing";
}

TEST_F(ChatVoiceTest, TheChatHearsTheSensorAndSwitchesItOffWhenItGoes) {
  openChat();
  EXPECT_EQ(device()->delegate(), chat);
  ASSERT_TRUE(device()->enableProximitySensor());
  media::ProximitySensor::shared()->setProximityReading(true);
  EXPECT_TRUE(device()->isCloseToUser());
  // The test's own pointer must go first; otherwise it would keep the chat alive after the pop and
  // the sensor's switching off could not be seen.
  chat.reset();
  ASSERT_TRUE(harness->back());
  settle();
  EXPECT_FALSE(device()->isProximitySensorEnabled());
}

}  // namespace
}  // namespace messaging_test
