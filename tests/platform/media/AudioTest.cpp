/*
 * Exercises recording, playback, the audio session, system sounds and the proximity sensor without
 * real hardware or real waiting. Time moves only when a test advances the manual clock, and the
 * length of a recording or the end of a playback follows from that. Sound input comes from a WAV
 * file named in the sandbox settings, and results are read back from the files written or from
 * delegates that note what they were told. The session's category decides whether a recorder or a
 * player may start, so recording tests set it first. Session, sounds and sensor are shared objects
 * that start afresh with each sandbox.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "media/AudioPlayer.h"
#include "media/AudioPlayerDelegate.h"
#include "media/AudioRecorder.h"
#include "media/AudioRecorderDelegate.h"
#include "media/AudioSession.h"
#include "media/ProximitySensor.h"
#include "media/SystemSound.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

using media::AudioPlayer;
using media::AudioRecorder;
using media::AudioSession;
using media::WavFile;
using media::WavFormat;

namespace {

const WavFormat kVoice{8000, 1, 16};

// Each test gets its own home and its own clock, so neither device state nor elapsed time carries
// over from one test to the next.
struct AudioTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;

  void runPending() { base::RunLoop::main().runPending(); }

  // Writes a 1000 Hz mono sine of seconds * rate samples; amplitude is in sample units, where full
  // scale is 32768. The check is an EXPECT because an ASSERT cannot stand in a function that
  // returns a value.
  std::filesystem::path toneFile(const std::string& name, double seconds, double amplitude, int rate = 8000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * std::numbers::pi * 1000 * i / rate));
    auto path = sandbox.home() / name;
    EXPECT_TRUE(WavFile::write(path, WavFormat{rate, 1, 16}, samples));
    return path;
  }

  // Needed before record(), which refuses under a playback category.
  void recordingSession() { AudioSession::shared()->setCategory(AudioSession::Category::Record); }
};

struct RecorderEvents : media::AudioRecorderDelegate {
  std::vector<bool> finished;
  int encodeErrors = 0;
  void audioRecorderDidFinishRecording(AudioRecorder&, bool ok) override { finished.push_back(ok); }
  void audioRecorderEncodeErrorDidOccur(AudioRecorder&, const media::Error&) override { ++encodeErrors; }
};

// Keeps the two endings apart: a playback that breaks off on bad data shows up in decodeErrors and
// leaves finished empty.
struct PlayerEvents : media::AudioPlayerDelegate {
  std::vector<bool> finished;
  std::vector<int> decodeErrors;
  void audioPlayerDidFinishPlaying(AudioPlayer&, bool ok) override { finished.push_back(ok); }
  void audioPlayerDecodeErrorDidOccur(AudioPlayer&, const media::Error& e) override { decodeErrors.push_back(e.code); }
};

TEST_F(AudioTest, RecorderWritesEightKilohertzMonoSixteenBitForTheTimeThatPassed) {
  recordingSession();
  auto path = sandbox.home() / "msg.wav";
  auto recorder = AudioRecorder::create(path, kVoice);
  ASSERT_TRUE(recorder);
  auto events = std::make_shared<RecorderEvents>();
  recorder->setDelegate(events);
  ASSERT_TRUE(recorder->record());
  EXPECT_TRUE(base::files::exists(path)) << "the file exists from the start";
  // At 8000 samples a second, 2.5 s makes 20000 samples of 2 bytes each, which with the 44-byte
  // WAV header is the file size checked below.
  clock.advance(2.5);
  EXPECT_DOUBLE_EQ(recorder->currentTime(), 2.5);
  recorder->stop();
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_TRUE(events->finished.empty()) << "the delegate hears of the end on the main queue";
  // stop() only queues the delegate call, so the main loop has to run once before the event can be
  // seen.
  runPending();
  EXPECT_EQ(events->finished, std::vector<bool>{true});

  auto bytes = base::files::read(path).value();
  ASSERT_EQ(bytes.size(), 44u + 2u * 20000u);
  auto wav = WavFile::parse(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->format(), kVoice);
  EXPECT_DOUBLE_EQ(wav->duration(), 2.5);
  for (auto s : wav->samples()) ASSERT_EQ(s, 0) << "without an input the microphone hears silence";
}

TEST_F(AudioTest, RecorderHearsTheConfiguredInputThenSilence) {
  recordingSession();
  // Half a second at 16 kHz is 8000 samples, which become 4000 at the recorder's 8 kHz. The
  // recording lasts 1 s, or 8000 samples, so its second half has no input left and must be zeros.
  auto input = toneFile("voice.wav", 0.5, 12000, 16000);
  sandbox.setSettings({{"AudioInputFile", input.string()}});
  auto recorder = AudioRecorder::create(sandbox.home() / "msg.wav", kVoice);
  ASSERT_TRUE(recorder->record());
  clock.advance(1.0);
  recorder->stop();
  auto wav = WavFile::read(recorder->url());
  ASSERT_TRUE(wav);
  ASSERT_EQ(wav->samples().size(), 8000u);
  // The same conversion applied to the input directly, so the recorder's resampling has to match
  // it sample for sample.
  auto expected = WavFile::read(input)->mono(8000);
  ASSERT_EQ(expected.size(), 4000u);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav->samples().begin())) << "the input, taken to 8 kHz";
  EXPECT_TRUE(std::all_of(wav->samples().begin() + 4000, wav->samples().end(), [](auto s) { return s == 0; }));
}

TEST_F(AudioTest, MetersReadTheLastMomentOfInput) {
  recordingSession();
  // An amplitude of 16384 is half of full scale, and 20 * log10(0.5) is -6.02 dB for the peak. A
  // sine's RMS is lower by a factor of the square root of 2, another 3.01 dB, which gives the
  // average of -9.03.
  sandbox.setSettings({{"AudioInputFile", toneFile("voice.wav", 1.0, 16384).string()}});
  auto recorder = AudioRecorder::create(sandbox.home() / "msg.wav", kVoice);
  ASSERT_TRUE(recorder->record());
  clock.advance(0.5);
  recorder->updateMeters();
  EXPECT_EQ(recorder->peakPower(0), AudioRecorder::kSilenceDecibels) << "metering is off until enabled";

  recorder->setMeteringEnabled(true);
  // Meter values are a snapshot: they change when updateMeters() is called, so it has to follow
  // both the enabling and each advance of the clock.
  recorder->updateMeters();
  EXPECT_NEAR(recorder->peakPower(0), -6.02, 0.1) << "half of full scale";
  EXPECT_NEAR(recorder->averagePower(0), -9.03, 0.2) << "a sine's RMS is 3 dB under its peak";
  EXPECT_EQ(recorder->peakPower(1), AudioRecorder::kSilenceDecibels) << "no second channel";

  // Now 1.5 s into the recording, while the input ends at 1.0 s.
  clock.advance(1.0);  // past the end of the input
  recorder->updateMeters();
  EXPECT_EQ(recorder->peakPower(0), AudioRecorder::kSilenceDecibels);
}

TEST_F(AudioTest, RecorderRefusesWhatItCannotDo) {
  media::Error error;
  EXPECT_FALSE(AudioRecorder::create(sandbox.home() / "no-folder" / "a.wav", kVoice, &error));
  EXPECT_EQ(error.code, AudioRecorder::kErrorCannotCreateFile);
  // Fails on 8 bits per sample, with a folder that does exist, so the code can only come from the
  // format. The same error object is reused and has to be overwritten.
  EXPECT_FALSE(AudioRecorder::create(sandbox.home() / "a.wav", WavFormat{8000, 1, 8}, &error));
  EXPECT_EQ(error.code, AudioRecorder::kErrorUnsupportedFormat);

  // Created before the category changes: the refusal belongs to record(), which looks at the
  // session at the moment it is called.
  auto recorder = AudioRecorder::create(sandbox.home() / "a.wav", kVoice);
  AudioSession::shared()->setCategory(AudioSession::Category::Playback);
  EXPECT_FALSE(recorder->record()) << "a playback session cannot record";
  EXPECT_FALSE(recorder->isRecording());
}

TEST_F(AudioTest, RefusedMicrophoneRecordsSilenceAndDeleteRemovesTheFile) {
  recordingSession();
  // A loud input is configured so that silence in the recording can only be due to the refused
  // permission.
  sandbox.setSettings({{"AudioInputFile", toneFile("voice.wav", 1.0, 16000).string()}});
  AudioSession::shared()->setRecordPermissionAnswer(false);
  // granted starts as the opposite of the expected answer, so a callback that passes nothing on
  // would be noticed.
  bool answered = false, granted = true;
  AudioSession::shared()->requestRecordPermission([&](bool ok) {
    answered = true;
    granted = ok;
  });
  runPending();
  ASSERT_TRUE(answered);
  EXPECT_FALSE(granted);

  auto recorder = AudioRecorder::create(sandbox.home() / "a.wav", kVoice);
  // Recording still starts after a refusal; the caller is not told here and gets a file of zeros
  // instead.
  ASSERT_TRUE(recorder->record());
  clock.advance(0.2);
  // A refused delete must leave the running recording intact, which is why the file can still be
  // read after stop().
  EXPECT_FALSE(recorder->deleteRecording()) << "not while recording";
  recorder->stop();
  auto wav = WavFile::read(recorder->url());
  ASSERT_TRUE(wav);
  EXPECT_TRUE(std::all_of(wav->samples().begin(), wav->samples().end(), [](auto s) { return s == 0; }));
  EXPECT_TRUE(recorder->deleteRecording());
  EXPECT_FALSE(base::files::exists(recorder->url()));
}

TEST_F(AudioTest, PlayerFinishesAfterTheFileLengthOnTheClock) {
  auto player = AudioPlayer::create(toneFile("a.wav", 1.5, 1000));
  ASSERT_TRUE(player);
  auto events = std::make_shared<PlayerEvents>();
  player->setDelegate(events);
  EXPECT_DOUBLE_EQ(player->duration(), 1.5);
  ASSERT_TRUE(player->play());
  clock.advance(1.0);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
  // Of 1.5 s, 1.0 s has been played. The 5 s spent paused do not count, so after resuming exactly
  // 0.5 s remains until the end.
  player->pause();
  clock.advance(5.0);
  EXPECT_TRUE(events->finished.empty()) << "paused playback does not run on";
  ASSERT_TRUE(player->play());
  clock.advance(0.5);
  // No runPending() is needed here, unlike for a recorder's stop(): advancing the clock itself
  // delivers the end of a playback.
  EXPECT_EQ(events->finished, std::vector<bool>{true});
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(events->decodeErrors.empty());
}

TEST_F(AudioTest, TruncatedFileEndsWithADecodeErrorWhereItsDataEnds) {
  auto path = toneFile("a.wav", 1.0, 1000);
  auto bytes = base::files::read(path).value();
  // The header still declares 16000 bytes of samples but 8000 are left: 4000 samples, or 0.5 s.
  // Duration follows the data present, and playback fails at that point instead of finishing.
  base::files::writeAtomically(path, bytes.substr(0, 44 + 8000));  // half of the declared data
  auto player = AudioPlayer::create(path);
  ASSERT_TRUE(player);
  auto events = std::make_shared<PlayerEvents>();
  player->setDelegate(events);
  EXPECT_DOUBLE_EQ(player->duration(), 0.5);
  player->play();
  clock.advance(0.5);
  EXPECT_EQ(events->decodeErrors, std::vector<int>{AudioPlayer::kErrorDecode});
  EXPECT_TRUE(events->finished.empty());
}

TEST_F(AudioTest, StoppedOrDroppedPlayersReportNothing) {
  // One listener serves both players, so a report from either would show.
  auto events = std::make_shared<PlayerEvents>();
  auto stopped = AudioPlayer::create(toneFile("a.wav", 1.0, 1000));
  stopped->setDelegate(events);
  stopped->play();
  clock.advance(0.5);
  stopped->stop();
  EXPECT_DOUBLE_EQ(stopped->currentTime(), 0.0);
  auto dropped = AudioPlayer::create(toneFile("b.wav", 1.0, 1000));
  dropped->setDelegate(events);
  dropped->play();
  // Lets go of the only reference in the middle of playback. The player has to take its timer with
  // it, or the timer would fire for an object that is gone; the timer count at the end checks this
  // for both players.
  dropped.reset();
  clock.advance(2.0);
  EXPECT_TRUE(events->finished.empty());
  EXPECT_EQ(base::RunLoop::main().timerCount(), 0u);
}

TEST_F(AudioTest, PlayerRefusesMissingFilesAndFilesThatAreNotAudio) {
  media::Error error;
  EXPECT_FALSE(AudioPlayer::create(sandbox.home() / "missing.wav", &error));
  EXPECT_EQ(error.code, AudioPlayer::kErrorFileNotFound);
  // The name ends in .wav but the content does not begin as a WAV file does, so the content is
  // what decides.
  base::files::writeAtomically(sandbox.home() / "text.wav", "#!AMR\nnot a wave file");
  EXPECT_FALSE(AudioPlayer::create(sandbox.home() / "text.wav", &error));
  EXPECT_EQ(error.code, AudioPlayer::kErrorNotAudio);

  auto player = AudioPlayer::create(toneFile("a.wav", 1.0, 1000));
  AudioSession::shared()->setCategory(AudioSession::Category::Record);
  EXPECT_FALSE(player->play()) << "a recording session cannot play";
}

TEST_F(AudioTest, SessionActivationCanFailAndRemembersHowItWentOff) {
  auto session = AudioSession::shared();
  // setActive() returns an error or nothing, so a false value here means that it worked.
  EXPECT_FALSE(session->setActive(true));
  EXPECT_TRUE(session->isActive());
  EXPECT_FALSE(session->setActive(false, true));
  EXPECT_TRUE(session->notifiedOthersOnLastDeactivation());
  // From here on activation fails. The session was inactive before the attempt and must still be
  // so after it, with the error returned to the caller.
  session->setActivationFails(true);
  auto error = session->setActive(true);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, AudioSession::kErrorActivationFailed);
  EXPECT_FALSE(session->isActive());
}

TEST_F(AudioTest, SystemSoundsAndVibrationAreRecordedAndComplete) {
  auto sounds = media::SystemSound::shared();
  // Zero stands for no sound: it is what a missing file or an unknown resource gives instead of an
  // id.
  EXPECT_EQ(sounds->create(sandbox.home() / "missing.caf"), 0u);
  EXPECT_EQ(sounds->createForResource("no-such-sound", "caf"), 0u);

  auto id = sounds->create(toneFile("in.wav", 0.3, 1000));
  ASSERT_NE(id, 0u);
  std::vector<media::SystemSound::SoundID> completed;
  sounds->setCompletion(id, [&](auto sound) { completed.push_back(sound); });
  // Vibration is addressed by a fixed id and takes a completion like a sound that was created from
  // a file.
  sounds->setCompletion(media::SystemSound::kVibrate, [&](auto sound) { completed.push_back(sound); });
  sounds->play(id);
  sounds->play(media::SystemSound::kVibrate);
  // The sound lasts 0.3 s, so at 0.29 s nothing has completed. The next advance, to 0.49 s, passes
  // the end of the sound and then that of the vibration, in the order they are listed below.
  clock.advance(0.29);
  EXPECT_TRUE(completed.empty());
  clock.advance(0.2);
  EXPECT_EQ(completed, (std::vector<media::SystemSound::SoundID>{id, media::SystemSound::kVibrate}));
  EXPECT_EQ(sounds->played(), (std::vector<std::string>{"in.wav", "vibrate"}));
  EXPECT_EQ(sounds->vibrationCount(), 1);

  sounds->dispose(id);
  // Playing an id after its disposal is harmless: it adds nothing to the record, which stays at
  // the two entries from before.
  sounds->play(id);
  clock.advance(1);
  EXPECT_EQ(sounds->played().size(), 2u) << "a disposed sound plays no more";
}

TEST_F(AudioTest, ProximityIsReportedOnlyWhileMonitoringWithASensor) {
  auto device = media::ProximitySensor::shared();
  int posts = 0;
  base::NotificationCenter::defaultCenter().addObserver(media::ProximitySensor::kStateDidChange,
                                                        [&](const base::Notification&) { ++posts; });
  // The reading is set while nobody monitors: it is remembered without being posted, and
  // proximityState() reports false until monitoring is on.
  device->setProximityReading(true);
  EXPECT_EQ(posts, 0) << "not monitoring";
  EXPECT_FALSE(device->proximityState());
  // Switching on reveals the remembered reading but posts nothing, so the two posts counted below
  // come from the two changes that follow.
  device->setProximityMonitoringEnabled(true);
  EXPECT_TRUE(device->isProximityMonitoringEnabled());
  EXPECT_TRUE(device->proximityState());
  device->setProximityReading(false);
  device->setProximityReading(true);
  EXPECT_EQ(posts, 2);

  // Losing the sensor also ends the monitoring that was running.
  device->setHasProximitySensor(false);
  EXPECT_FALSE(device->isProximityMonitoringEnabled());
  device->setProximityMonitoringEnabled(true);
  EXPECT_FALSE(device->isProximityMonitoringEnabled()) << "no sensor, no monitoring";
}

TEST_F(AudioTest, EachSandboxStartsWithAFreshDevice) {
  // Changes the outer home's devices away from their defaults, so that anything leaking into the
  // inner sandbox would show.
  media::ProximitySensor::shared()->setHasProximitySensor(false);
  AudioSession::shared()->setCategory(AudioSession::Category::Record);
  {
    // While this sandbox lives, shared() gives its devices. Each has to be asked for again through
    // shared(), as a pointer taken earlier would still mean the outer one.
    testing_support::Sandbox other;
    EXPECT_FALSE(media::ProximitySensor::shared()->isProximityMonitoringEnabled());
    media::ProximitySensor::shared()->setProximityMonitoringEnabled(true);
    EXPECT_TRUE(media::ProximitySensor::shared()->isProximityMonitoringEnabled()) << "the new home's device has its sensor";
    EXPECT_EQ(AudioSession::shared()->category(), AudioSession::Category::SoloAmbient);
  }
}

}  // namespace
