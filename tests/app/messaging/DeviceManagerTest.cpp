/*
 * Checks how the shared EMCDDeviceManager records voice to WAV and converts it to AMR, plays AMR
 * through a WAV beside it, switches the audio session and watches the proximity sensor. The
 * fixture feeds the microphone from a file in a sandbox and puts time under a manual clock, so a
 * test starts an operation, advances by an exact amount and reads what the completion left behind.
 * Completions that come later need the main run loop to turn, through advance, runPending or
 * runUntil. The last test goes without the fixture and runs in a child process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/EMAudioPlayerUtil.h"
#include "support/HangGuard.h"
#include "Messaging/EMAudioRecorderUtil.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Messaging/EMVoiceError.h"
#include "VoiceFiles.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "media/AudioSession.h"
#include "media/ProximitySensor.h"
#include "media/WavFile.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace messaging_test {
namespace {

namespace fs = std::filesystem;
using media::AudioSession;

// What a stop handed back, and whether it came on the main thread.
struct Stopped {
  std::string path;
  // Stays -1 when no completion came, which tells that case from the 0 a failed stop reports.
  int duration = -1;
  // Empty means success; otherwise the code of the error.
  std::optional<int> code;
  std::string domain;
  bool onMain = false;
};

// Keeps the reported changes in order, so a test can tell a missed change from a repeated one.
struct Sensed : EMCDDeviceManagerDelegate {
  std::vector<bool> changes;
  void proximitySensorChanged(bool close) override { changes.push_back(close); }
};

// Members are built in the order they stand here, so the sandbox and the voice exist before the
// constructor body writes the microphone file.
class DeviceManagerTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  // The microphone hears three seconds of voice, then silence.
  std::vector<std::int16_t> voice = voiceLike(3 * 8000);

  // Writes the voice as 8000 Hz, mono, 16 bit and names the file in the settings, which has to
  // happen before a test starts to record.
  DeviceManagerTest() {
    const auto input = sandbox.home() / "microphone.wav";
    EXPECT_TRUE(media::WavFile::write(input, {8000, 1, 16}, voice));
    sandbox.setSettings({{"AudioInputFile", input.string()}});
  }

  static std::shared_ptr<EMCDDeviceManager> manager() { return EMCDDeviceManager::sharedInstance(); }
  static fs::path voiceFile(const std::string& name) { return EMCDDeviceManager::voiceFolder() / name; }
  static void runPending() { base::RunLoop::main().runPending(); }
  // Moves the manual clock, so a recording of 2.9 s costs no real waiting.
  static void advance(double seconds) { base::RunLoop::main().advance(base::seconds(seconds)); }
  static bool runUntil(const std::function<bool()>& condition) {
    return base::RunLoop::main().runUntil(condition, testing_support::hangGuard());
  }

  // Returns the start's error code, or nullopt when recording began. The lambda holds a reference
  // to a local, so this works only while the completion runs before the call returns.
  static std::optional<int> start(const std::string& name) {
    // -1 marks "not answered yet"; nullopt cannot, as it means success.
    std::optional<int> code = -1;
    manager()->asyncStartRecordingWithFileName(name, [&](std::optional<media::Error> error) {
      code = error ? std::optional<int>(error->code) : std::nullopt;
    });
    EXPECT_NE(code, std::optional<int>(-1)) << "the start answers at once";
    return code;
  }
  // Begins a stop without waiting. The result is shared with the completion because that may run
  // after this function has returned; it stays empty until then.
  static std::shared_ptr<std::optional<Stopped>> stop() {
    auto result = std::make_shared<std::optional<Stopped>>();
    manager()->asyncStopRecordingWithCompletion(
        [result](const std::string& path, int duration, std::optional<media::Error> error) {
          *result = Stopped{path, duration, error ? std::optional<int>(error->code) : std::nullopt,
                            error ? error->domain : "", base::RunLoop::isMainThread()};
        });
    return result;
  }
  // Turns the main loop until the stop has answered. If it never does, the expectation fails and
  // the default Stopped comes back, with duration -1 and onMain false, so the caller's own checks
  // fail rather than crash.
  static Stopped stopAndWait() {
    auto result = stop();
    EXPECT_TRUE(runUntil([&] { return result->has_value(); }));
    return result->value_or(Stopped{});
  }
  // Collects one entry per call of the completion, nullopt for success. An empty vector means
  // never called and two entries would show a double call, so tests compare the whole vector.
  static std::shared_ptr<std::vector<std::optional<int>>> play(const std::string& path) {
    auto results = std::make_shared<std::vector<std::optional<int>>>();
    manager()->asyncPlayingWithPath(path, [results](std::optional<media::Error> error) {
      results->push_back(error ? std::optional<int>(error->code) : std::nullopt);
    });
    return results;
  }
  // The state the manager leaves the session in after recording or playing: ambient category and
  // inactive, both at once.
  static bool sessionReset() {
    auto session = AudioSession::shared();
    return session->category() == AudioSession::Category::Ambient && !session->isActive();
  }
  // An AMR file of `seconds` of voice beside nothing else.
  std::string writeAmr(const std::string& name, double seconds) const {
    // 8000 samples make one second, so 2.0 gives 16000.
    const auto samples = voiceLike(static_cast<std::size_t>(seconds * 8000));
    const auto path = (sandbox.home() / name).string();
    EXPECT_TRUE(base::files::writeAtomically(path, amrFile(encode(samples, media::AmrEncoder::Mode::MR122))));
    return path;
  }
};

TEST_F(DeviceManagerTest, ARecordingOfMsgIsHandedOverAsMsgAmrWithItsWholeSeconds) {
  ASSERT_EQ(start("msg"), std::nullopt);
  EXPECT_TRUE(manager()->isRecording());
  auto session = AudioSession::shared();
  EXPECT_EQ(session->category(), AudioSession::Category::Record);
  EXPECT_TRUE(session->isActive());
  EXPECT_TRUE(base::files::exists(voiceFile("msg.wav"))) << "recording into msg.wav in the voice folder";

  // 2.9 s at 8000 samples a second is 23200 samples, exactly 145 frames of 160, so no partial
  // frame blurs the comparison of bytes below. The whole seconds are cut off, not rounded: 2, not
  // 3.
  advance(2.9);
  const Stopped stopped = stopAndWait();
  EXPECT_EQ(stopped.code, std::nullopt);
  EXPECT_EQ(stopped.path, voiceFile("msg.amr").string());
  EXPECT_EQ(stopped.duration, 2) << "2.9 s in whole seconds";
  EXPECT_TRUE(stopped.onMain) << "the stop completes on the main queue";
  EXPECT_FALSE(manager()->isRecording());
  EXPECT_FALSE(base::files::exists(voiceFile("msg.wav"))) << "the WAV goes once converted";
  // The AMR file holds what the microphone heard, 145 frames of 20 ms.
  const std::string expected = amrFile(encode(std::vector<std::int16_t>(voice.begin(), voice.begin() + 145 * 160),
                                              media::AmrEncoder::Mode::MR122));
  // Compares byte for byte with a direct encoding, which would show a lost or added frame as well
  // as a wrong mode.
  EXPECT_EQ(base::files::read(stopped.path).value_or(""), expected);
  EXPECT_TRUE(sessionReset());

  // A name with an extension records into the same WAV and gives the same AMR.
  ASSERT_EQ(start("other.amr"), std::nullopt);
  EXPECT_TRUE(base::files::exists(voiceFile("other.wav")));
  // Exactly one second is long enough to be converted, while the half second in a later test is
  // too short.
  advance(1.0);
  EXPECT_EQ(stopAndWait().path, voiceFile("other.amr").string());
}

// Covers a stop with nothing recording, a start with an empty name and a start during a recording.
// Each must give its own code and leave the manager's state as it was.
TEST_F(DeviceManagerTest, StartingAndStoppingOutOfTurnFails) {
  // Nothing records yet.
  const Stopped notBegun = stopAndWait();
  EXPECT_EQ(notBegun.code, EMVoiceError::kRecordNotBegin);
  // The error's domain carries the text of the message, not a category name.
  EXPECT_EQ(notBegun.domain, "录音尚未开始");
  EXPECT_EQ(notBegun.path, "");
  EXPECT_EQ(start(""), EMVoiceError::kNotFound);
  EXPECT_FALSE(manager()->isRecording());

  ASSERT_EQ(start("first"), std::nullopt);
  advance(0.5);
  // The refused start must not touch the running recording nor create a file of its own. The first
  // goes on to 0.5 + 1.5 = 2.0 s, hence the duration of 2 below.
  EXPECT_EQ(start("second"), EMVoiceError::kRecordStoping);
  EXPECT_FALSE(base::files::exists(voiceFile("second.wav")));
  advance(1.5);
  const Stopped first = stopAndWait();
  EXPECT_EQ(first.path, voiceFile("first.amr").string()) << "the first recording went on";
  EXPECT_EQ(first.duration, 2);
}

TEST_F(DeviceManagerTest, ATooShortRecordingFailsAtOnceAndItsRecorderStopsASecondLater) {
  ASSERT_EQ(start("short"), std::nullopt);
  advance(0.5);
  auto result = stop();
  // Read without turning the run loop, so the completion has to run inside the stop call itself.
  ASSERT_TRUE(result->has_value()) << "at once";
  EXPECT_EQ((*result)->code, EMVoiceError::kRecordTooShort);
  EXPECT_EQ((*result)->domain, "录音时间太短");
  EXPECT_EQ((*result)->path, "");
  EXPECT_TRUE(manager()->isRecording()) << "the recorder runs on for a second";
  // Stops just short of the second, at 1.49 s of recording, to pin the delay from below; the next
  // 0.01 reaches it.
  advance(0.99);
  EXPECT_TRUE(manager()->isRecording());
  advance(0.01);
  runPending();
  EXPECT_FALSE(manager()->isRecording());
  EXPECT_TRUE(sessionReset());
  auto wav = media::WavFile::read(voiceFile("short.wav"));
  ASSERT_TRUE(wav) << "the WAV stays, unconverted";
  // Half a second before the stop and one second after it.
  EXPECT_DOUBLE_EQ(wav->duration(), 1.5);
  EXPECT_FALSE(base::files::exists(voiceFile("short.amr")));
}

TEST_F(DeviceManagerTest, TheLateStopOfATooShortRecordingLeavesANewRecordingAlone) {
  ASSERT_EQ(start("short"), std::nullopt);
  advance(0.3);
  // The result is not needed; the call is made for the delayed stop it leaves behind.
  stop();
  manager()->cancelCurrentRecording();
  ASSERT_EQ(start("next"), std::nullopt);
  // Brings the clock to 1.3 s, the moment the first recording's stop was due.
  advance(1.0);
  runPending();
  EXPECT_TRUE(manager()->isRecording()) << "the second that was owed to the first is over";
  advance(1.0);
  EXPECT_EQ(stopAndWait().path, voiceFile("next.amr").string());
}

TEST_F(DeviceManagerTest, AFailedConversionGivesNoPathButAnError) {
  ASSERT_EQ(start("msg"), std::nullopt);
  // Something stands where the AMR file would go.
  ASSERT_TRUE(base::files::createDirectories(voiceFile("msg.amr")));
  // Long enough to get past the check for short recordings, so the failure comes from the
  // conversion.
  advance(1.5);
  const Stopped stopped = stopAndWait();
  EXPECT_EQ(stopped.path, "");
  // A failed conversion reports 0 rather than the 1 whole second recorded.
  EXPECT_EQ(stopped.duration, 0);
  EXPECT_EQ(stopped.code, EMVoiceError::kConvertFail);
  EXPECT_TRUE(stopped.onMain);
  EXPECT_TRUE(base::files::exists(voiceFile("msg.wav"))) << "the recording is kept";
  EXPECT_TRUE(sessionReset());
}

TEST_F(DeviceManagerTest, ACancelledRecordingIsNeverReported) {
  ASSERT_EQ(start("msg"), std::nullopt);
  advance(2.0);
  manager()->cancelCurrentRecording();
  EXPECT_FALSE(manager()->isRecording());
  // Gives work still queued on the main loop its chance to run, so that a late conversion would
  // show in the next check.
  runPending();
  EXPECT_FALSE(base::files::exists(voiceFile("msg.amr")));
  // Cancelling leaves nothing to stop, so this gets the same answer as a stop before the first
  // start.
  EXPECT_EQ(stopAndWait().code, EMVoiceError::kRecordNotBegin);
}

TEST_F(DeviceManagerTest, TheRecorderCannotBeMadeWhereNoFileCanBe) {
  // The voice folder cannot be made: a file stands in its way.
  ASSERT_TRUE(base::files::createDirectories(EMCDDeviceManager::voiceFolder().parent_path()));
  ASSERT_TRUE(base::files::writeAtomically(EMCDDeviceManager::voiceFolder(), "not a folder"));
  EXPECT_EQ(start("msg"), EMVoiceError::kInitFail);
  EXPECT_FALSE(manager()->isRecording());
}

// Follows a one-second voice file from conversion to the end of playing. The completion is due at
// 1.0 s and not at 0.9, and is called once.
TEST_F(DeviceManagerTest, PlayingMakesTheWavBesideTheVoiceFileAndResetsTheSessionAtTheEnd) {
  const auto amr = writeAmr("voice.amr", 1.0);
  auto played = play(amr);
  EXPECT_TRUE(manager()->isPlaying());
  EXPECT_TRUE(base::files::exists(sandbox.home() / "voice.wav"));
  EXPECT_EQ(EMAudioPlayerUtil::playingFilePath(), (sandbox.home() / "voice.wav").string());
  EXPECT_EQ(AudioSession::shared()->category(), AudioSession::Category::Playback);
  advance(0.9);
  EXPECT_TRUE(played->empty());
  advance(0.1);
  ASSERT_EQ(*played, std::vector<std::optional<int>>{std::nullopt});
  EXPECT_FALSE(manager()->isPlaying());
  EXPECT_EQ(EMAudioPlayerUtil::playingFilePath(), "");
  EXPECT_TRUE(sessionReset());

  // The WAV made for the first playing serves the next.
  ASSERT_TRUE(base::files::remove(amr));
  played = play(amr);
  advance(1.0);
  EXPECT_EQ(*played, std::vector<std::optional<int>>{std::nullopt});
}

// The manager plays one file at a time, and a completion that is replaced or stopped is dropped
// without an error. Callers cannot count on hearing the end of a playing they started.
TEST_F(DeviceManagerTest, ASecondPlayingDropsTheFirstsCompletion) {
  auto first = play(writeAmr("one.amr", 2.0));
  advance(0.5);
  auto second = play(writeAmr("two.amr", 1.0));
  EXPECT_EQ(EMAudioPlayerUtil::playingFilePath(), (sandbox.home() / "two.wav").string());
  // The first would have ended at 2.0 s and the second ends at 1.5 s; advancing to 3.5 s passes
  // both.
  advance(3.0);
  EXPECT_TRUE(first->empty()) << "never called";
  EXPECT_EQ(*second, std::vector<std::optional<int>>{std::nullopt});

  // Stopping drops the completion too and resets the session.
  auto third = play(writeAmr("three.amr", 1.0));
  manager()->stopPlaying();
  advance(2.0);
  EXPECT_TRUE(third->empty());
  EXPECT_FALSE(manager()->isPlaying());
  EXPECT_TRUE(sessionReset());
}

// Goes through the stages where playing can fail: converting, opening the WAV and decoding it. The
// first three answer before the clock moves, the last only when playing ends.
TEST_F(DeviceManagerTest, PlayingFailuresReachTheCompletion) {
  // Neither the voice file nor a WAV beside it.
  auto missing = play((sandbox.home() / "missing.amr").string());
  ASSERT_EQ(*missing, std::vector<std::optional<int>>{EMVoiceError::kConvertFail});
  EXPECT_FALSE(manager()->isPlaying());

  // A voice file that is no AMR.
  ASSERT_TRUE(base::files::writeAtomically(sandbox.home() / "text.amr", "hello"));
  EXPECT_EQ(*play((sandbox.home() / "text.amr").string()), std::vector<std::optional<int>>{EMVoiceError::kConvertFail});

  // A WAV beside it that the player cannot read.
  ASSERT_TRUE(base::files::writeAtomically(sandbox.home() / "bad.wav", "RIFF????WAVE"));
  // No bad.amr exists. The WAV beside it is enough to skip the conversion, so the error is
  // kInitFail and not kConvertFail.
  EXPECT_EQ(*play((sandbox.home() / "bad.amr").string()), std::vector<std::optional<int>>{EMVoiceError::kInitFail});
  EXPECT_TRUE(sessionReset());

  // A WAV whose samples stop short of what its header says: a decoding error at the end.
  std::string cut = wavFile(1, 16, pcm16(voiceLike(8000)));
  // 8000 samples take 16000 bytes. Cutting 4000 leaves 6000 samples, while the header still
  // promises 8000.
  cut.resize(cut.size() - 4000);
  ASSERT_TRUE(base::files::writeAtomically(sandbox.home() / "cut.wav", cut));
  auto decoding = play((sandbox.home() / "cut.amr").string());
  advance(1.0);
  EXPECT_EQ(*decoding, std::vector<std::optional<int>>{EMVoiceError::kPlayFail});
  EXPECT_TRUE(sessionReset());
}

// The manager remembers the category and active state it last reached and compares new requests
// with them. What matters is that a failed switch leaves that memory alone.
TEST_F(DeviceManagerTest, TheSessionIsSwitchedOnlyWhenItsStateChangesAndAFailedSwitchIsTriedAgain) {
  auto session = AudioSession::shared();
  EXPECT_EQ(manager()->setupAudioSessionCategory(EMCDDeviceManager::kCategoryPlayback, true), std::nullopt);
  EXPECT_EQ(session->category(), AudioSession::Category::Playback);
  EXPECT_TRUE(session->isActive());
  EXPECT_EQ(manager()->currCategory(), "playback");

  // Makes deactivation fail as well as activation, as the call with false below shows.
  session->setActivationFails(true);
  // The same active state: only the category changes, nothing to fail.
  EXPECT_EQ(manager()->setupAudioSessionCategory(EMCDDeviceManager::kCategoryRecord, true), std::nullopt);
  EXPECT_EQ(session->category(), AudioSession::Category::Record);
  auto error = manager()->setupAudioSessionCategory(7, false);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, EMVoiceError::kInitFail);
  EXPECT_EQ(error->domain, "播放器初始化失败");
  EXPECT_TRUE(session->isActive());
  EXPECT_TRUE(manager()->currActive()) << "the state asked for is not taken as reached";
  EXPECT_EQ(manager()->currCategory(), "record");

  session->setActivationFails(false);
  // Had the failed call recorded "inactive", this request would look like no change and the
  // session would stay active.
  EXPECT_EQ(manager()->setupAudioSessionCategory(0, false), std::nullopt);
  EXPECT_FALSE(session->isActive()) << "asked again, switched this time";
  EXPECT_TRUE(session->notifiedOthersOnLastDeactivation());
  EXPECT_EQ(session->category(), AudioSession::Category::Ambient);
}

// Readings reach the delegate only between enabling and disabling. The changes are recorded as
// true, false, true, and the reading after disabling leaves the count at 3.
TEST_F(DeviceManagerTest, TheProximitySensorIsWatchedOnlyWhileEnabled) {
  auto sensed = std::make_shared<Sensed>();
  manager()->setDelegate(sensed);
  auto sensor = media::ProximitySensor::shared();
  EXPECT_TRUE(manager()->isSupportProximitySensor());
  EXPECT_FALSE(manager()->isProximitySensorEnabled()) << "the probe leaves it off";
  EXPECT_TRUE(manager()->enableProximitySensor());
  EXPECT_TRUE(manager()->isProximitySensorEnabled());
  sensor->setProximityReading(true);
  EXPECT_TRUE(manager()->isCloseToUser());
  sensor->setProximityReading(false);
  sensor->setProximityReading(true);
  EXPECT_EQ(sensed->changes, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(manager()->disableProximitySensor());
  // The last reading was "close", yet a disabled sensor answers false.
  EXPECT_FALSE(manager()->isCloseToUser());
  sensor->setProximityReading(false);
  EXPECT_EQ(sensed->changes.size(), 3u);
}

TEST_F(DeviceManagerTest, WithoutAProximitySensorNothingSwitchesOnOrIsObserved) {
  // Has to come before the manager is asked, since the calls below depend on the sensor's absence.
  media::ProximitySensor::shared()->setHasProximitySensor(false);
  auto sensed = std::make_shared<Sensed>();
  manager()->setDelegate(sensed);
  EXPECT_FALSE(manager()->isSupportProximitySensor());
  EXPECT_FALSE(manager()->enableProximitySensor());
  EXPECT_FALSE(manager()->isProximitySensorEnabled());
  // Returns false here but true where there is a sensor, so the result tells whether anything was
  // switched.
  EXPECT_FALSE(manager()->disableProximitySensor());
  // A change posted all the same reaches nobody.
  base::NotificationCenter::defaultCenter().post(media::ProximitySensor::kStateDidChange);
  EXPECT_TRUE(sensed->changes.empty());
}

TEST_F(DeviceManagerTest, TheMicrophoneAndTheMeterReportWhatTheUserAllowsAndSays) {
  auto session = AudioSession::shared();
  session->setRecordPermissionAnswer(true);
  // The first check only puts the question to the user and answers false meanwhile; the answer
  // arrives with the next turn of the run loop.
  EXPECT_FALSE(manager()->emCheckMicrophoneAvailability()) << "asked now, answered later";
  runPending();
  EXPECT_TRUE(manager()->emCheckMicrophoneAvailability());
  session->setRecordPermission(AudioSession::RecordPermission::Denied);
  EXPECT_FALSE(manager()->emCheckMicrophoneAvailability());

  EXPECT_EQ(manager()->emPeekRecorderVoiceMeter(), 0) << "nothing records";
  session->setRecordPermission(AudioSession::RecordPermission::Granted);
  ASSERT_EQ(start("msg"), std::nullopt);
  advance(0.5);
  double peak = 0;
  // Half a second of recording ends at sample 4000, so the meter is compared with the peak of the
  // last 400 samples, or 50 ms. Dividing by 32768 scales a 16-bit sample to the range 0 to 1.
  for (std::size_t i = 4000 - 400; i < 4000; ++i) peak = std::max(peak, std::abs(double(voice[i])));
  EXPECT_NEAR(manager()->emPeekRecorderVoiceMeter(), peak / 32768, 0.01);
}

// The shared manager lives until exit and stops observing the proximity sensor as it goes.
// Made before anything used the notification centre (a program that plays a voice first
// thing), it is destroyed after the centre would be: the process must still end cleanly.
// A fresh process without fixture, so nothing touches the centre first.
TEST(DeviceManagerAtExit, ASharedManagerMadeFirstLetsTheProcessEndCleanly) {
  // This style runs the test binary anew for the child instead of only forking, which gives the
  // fresh process the test needs.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child, so the changed environment does not reach other tests.
  // std::exit runs the destructors of static objects, which is the point here; a crash among them
  // would end the process by a signal and not with code 0.
  EXPECT_EXIT(
      {
        const auto home = fs::path(::testing::TempDir()) / "device-manager-at-exit";
        ::setenv("DOCTOR_APP_HOME", home.c_str(), 1);
        ASSERT_TRUE(EMCDDeviceManager::sharedInstance()->isSupportProximitySensor());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace messaging_test
