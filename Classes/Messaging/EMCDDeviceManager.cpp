/*
 * Ties voice recording, playback and format conversion to one audio session, and adds the
 * proximity sensor and system sounds. A recording sets the session to record, goes into a WAV
 * file, is encoded to AMR on a separate queue and is handed over on the main queue, after which
 * the session goes back to ambient and inactive. Playback runs the other way: the AMR is decoded
 * to a WAV beside it unless one exists, played, and the session reset at the end. The recorder and
 * player utilities hold the running recording or sound; this object keeps the session state, the
 * start and end times and the recording count. Asynchronous steps hold it weakly and check that it
 * still exists.
 */
#include "Messaging/EMCDDeviceManager.h"

#include <cmath>

#include "Messaging/EMAudioPlayerUtil.h"
#include "Messaging/EMAudioRecorderUtil.h"
#include "Messaging/EMVoiceConverter.h"
#include "Messaging/EMVoiceError.h"
#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "media/AudioRecorder.h"
#include "media/AudioSession.h"
#include "media/ProximitySensor.h"
#include "ui/Application.h"

namespace {

constexpr const char* kNewMessageSound = "IMKit.bundle/in";
constexpr const char* kNewMessageSoundType = "caf";

media::AudioSession::Category sessionCategory(int category) {
  switch (category) {
    case EMCDDeviceManager::kCategoryPlayback: return media::AudioSession::Category::Playback;
    case EMCDDeviceManager::kCategoryRecord: return media::AudioSession::Category::Record;
    default: return media::AudioSession::Category::Ambient;
  }
}

std::string withExtension(const std::string& path, const char* extension) {
  // Swaps the last extension or adds one where there is none: a/msg.wav with "amr" gives
  // a/msg.amr, and a/msg gives the same.
  return std::filesystem::path(path).replace_extension(extension).string();
}

}  // namespace

std::shared_ptr<EMCDDeviceManager> EMCDDeviceManager::sharedInstance() {
  static base::SandboxScoped<EMCDDeviceManager> scoped;
  return scoped.get([] {
    auto manager = std::make_shared<EMCDDeviceManager>();
    // Has to follow make_shared: inside the constructor no shared_ptr owns the object yet, and
    // shared_from_this would throw.
    manager->observeProximity();
    return manager;
  });
}

EMCDDeviceManager::EMCDDeviceManager() : convertQueue_(std::make_unique<base::SerialQueue>("voice.convert")) {}

// Removal goes by the raw address, since weak and shared pointers to this object can no longer be
// made during destruction.
EMCDDeviceManager::~EMCDDeviceManager() { base::NotificationCenter::defaultCenter().removeObserver(this); }

std::filesystem::path EMCDDeviceManager::voiceFolder() { return base::paths::home() / "Library/appdata/chatbuffer"; }

// MARK: - Proximity

void EMCDDeviceManager::observeProximity() {
  auto sensor = media::ProximitySensor::shared();
  // A device without a sensor does not switch monitoring on.
  sensor->setProximityMonitoringEnabled(true);
  // Reading the flag back is the test for a sensor. Monitoring then goes off again and stays off
  // until enableProximitySensor.
  isSupportProximitySensor_ = sensor->isProximityMonitoringEnabled();
  if (isSupportProximitySensor_) sensor->setProximityMonitoringEnabled(false);
  auto& center = base::NotificationCenter::defaultCenter();
  // Removing first keeps a repeated call from registering this object twice, which would tell the
  // delegate of each change twice.
  center.removeObserver(this);
  if (!isSupportProximitySensor_) return;
  // The block holds the manager weakly, so the registration does not keep it alive.
  std::weak_ptr<EMCDDeviceManager> weak = weak_from_this();
  center.addObserver(std::weak_ptr<void>(shared_from_this()), media::ProximitySensor::kStateDidChange,
                     [weak](const base::Notification& note) {
                       if (auto self = weak.lock()) self->sensorStateChanged(note);
                     });
}

bool EMCDDeviceManager::isProximitySensorEnabled() const {
  return isSupportProximitySensor_ && media::ProximitySensor::shared()->isProximityMonitoringEnabled();
}

bool EMCDDeviceManager::enableProximitySensor() {
  if (!isSupportProximitySensor_) return false;
  media::ProximitySensor::shared()->setProximityMonitoringEnabled(true);
  return true;
}

bool EMCDDeviceManager::disableProximitySensor() {
  if (!isSupportProximitySensor_) return false;
  media::ProximitySensor::shared()->setProximityMonitoringEnabled(false);
  // Cleared by hand so that a true from the last reading does not outlive the monitoring. The
  // delegate is not told of this change.
  isCloseToUser_ = false;
  return true;
}

void EMCDDeviceManager::sensorStateChanged(const base::Notification&) {
  // Stored before the delegate is called, so a delegate that asks isCloseToUser() gets the same
  // value it was passed.
  isCloseToUser_ = media::ProximitySensor::shared()->proximityState();
  if (auto delegate = delegate_.lock()) delegate->proximitySensorChanged(isCloseToUser_);
}

// MARK: - Audio session

std::optional<EMCDDeviceManager::Error> EMCDDeviceManager::setupAudioSessionCategory(int category, bool isActive) {
  auto session = media::AudioSession::shared();
  const auto wanted = sessionCategory(category);
  const std::string name = media::toString(wanted);
  // The session is touched only where it differs from what was last stored. currCategory_ starts
  // empty, so the first call sets the category whatever is wanted.
  if (name != currCategory_) session->setCategory(wanted);
  // An unchanged active state needs no switch: going from playback, active to record, active
  // changes the category alone.
  if (isActive == currActive_) {
    currCategory_ = name;
    return std::nullopt;
  }
  // Other applications' sound may resume once this session goes off.
  if (auto error = session->setActive(isActive, true)) {
    base::logWarning() << "voice: the audio session cannot be switched " << (isActive ? "on" : "off") << ": "
                       << error->description;
    // Nothing stored: asking again for the same state tries again.
    return EMVoiceError::make(EMVoiceError::kInitPlayerFailKey, EMVoiceError::kInitFail);
  }
  currActive_ = isActive;
  currCategory_ = name;
  return std::nullopt;
}

// The category goes to ambient first and the session off after it. When it is already ambient and
// inactive nothing is called, so repeated resets cost nothing.
void EMCDDeviceManager::resetSession() { setupAudioSessionCategory(kCategoryAmbient, false); }

// MARK: - Recording

bool EMCDDeviceManager::isRecording() const { return EMAudioRecorderUtil::isRecording(); }

void EMCDDeviceManager::asyncStartRecordingWithFileName(const std::string& fileName, ErrorDone completion) {
  // The recorder counts as recording until it has reported its end, so a start between a stop and
  // that report is refused too. This includes the extra second a too short recording runs on.
  if (isRecording()) {
    if (completion) completion(EMVoiceError::make(EMVoiceError::kRecordStopingKey, EMVoiceError::kRecordStoping));
    return;
  }
  if (fileName.empty()) {
    if (completion) completion(EMVoiceError::make(EMVoiceError::kNotFoundKey, EMVoiceError::kNotFound));
    return;
  }
  setupAudioSessionCategory(kCategoryRecord, true);
  recorderStartDate_ = base::Date::now();
  // Gives this recording its number for the delayed stop. If recording 1 is stopped after 0.4
  // seconds, then cancelled, and recording 2 starts within the second, the delayed block compares
  // 2 with its captured 1 and leaves the new one running.
  ++recording_;
  const auto folder = voiceFolder();
  if (!base::files::isDirectory(folder)) base::files::createDirectories(folder);
  EMAudioRecorderUtil::asyncStartRecordingWithPreparePath((folder / fileName).string(), std::move(completion));
}

void EMCDDeviceManager::asyncStopRecordingWithCompletion(StopDone completion) {
  if (completion && !isRecording()) {
    completion("", 0, EMVoiceError::make(EMVoiceError::kRecordNotBeginKey, EMVoiceError::kRecordNotBegin));
    return;
  }
  recorderEndDate_ = base::Date::now();
  // The length is the clock time between the start and stop calls; it is not read from the file.
  const double duration = recorderEndDate_.timeIntervalSince(recorderStartDate_);
  std::weak_ptr<EMCDDeviceManager> weak = weak_from_this();
  // Exactly 1.0 second is accepted, 0.99 is not. The caller hears of a short recording at once,
  // while the recorder is still running.
  if (duration < recordMinDuration()) {
    if (completion) completion("", 0, EMVoiceError::make(EMVoiceError::kRecordTooShortKey, EMVoiceError::kRecordTooShort));
    // The recorder runs on for a second; its file stays unconverted.
    base::dispatch::after(1.0, [weak, recording = recording_] {
      auto self = weak.lock();
      // A recording started since is left alone.
      if (!self || self->recording_ != recording) return;
      EMAudioRecorderUtil::asyncStopRecordingWithCompletion([weak](std::optional<std::string>) {
        if (auto self = weak.lock()) self->resetSession();
      });
    });
    return;
  }
  // The duration travels by value, because a later start or stop overwrites the two dates in the
  // manager.
  EMAudioRecorderUtil::asyncStopRecordingWithCompletion(
      [weak, duration, completion = std::move(completion)](std::optional<std::string> path) mutable {
        auto self = weak.lock();
        // Without a caller the file stays as recorded and the session as it is.
        if (!self || !completion) return;
        if (!path) return self->resetSession();
        self->finishRecording(*path, duration, std::move(completion));
      });
}

void EMCDDeviceManager::finishRecording(const std::string& wavPath, double duration, StopDone completion) {
  const std::string amrPath = withExtension(wavPath, "amr");
  std::weak_ptr<EMCDDeviceManager> weak = weak_from_this();
  // Encoding takes a while for a long recording: off the main queue, the result back on it.
  auto token = ui::Application::shared().beginActivity();
  // The activity token moves through both blocks and is released last, so the activity covers the
  // encoding as well as the hand-over on the main queue.
  convertQueue_->async([weak, wavPath, amrPath, duration, completion = std::move(completion),
                        token = std::move(token)]() mutable {
    // convertWAV is static and needs no manager: the encoding and the completion go ahead even if
    // the manager is gone, and only the session reset is skipped.
    const bool converted = convertWAV(wavPath, amrPath);
    base::dispatch::async(base::dispatch::mainQueue(), [weak, wavPath, amrPath, duration, converted,
                                                        completion = std::move(completion),
                                                        token = std::move(token)]() mutable {
      if (converted) {
        // Deleted only once the AMR is known to exist. Playing the message later therefore decodes
        // the AMR into a new WAV.
        base::files::remove(wavPath);
        // The cast drops the fraction: a recording of 3.9 seconds is reported as 3.
        completion(amrPath, static_cast<int>(duration), std::nullopt);
      } else {
        // The WAV stays; the caller gets no path to a file that was not made.
        completion("", 0, EMVoiceError::make(EMVoiceError::kInitRecorderFailKey, EMVoiceError::kConvertFail));
      }
      if (auto self = weak.lock()) self->resetSession();
      token.reset();
    });
  });
}

void EMCDDeviceManager::cancelCurrentRecording() { EMAudioRecorderUtil::cancelCurrentRecording(); }

double EMCDDeviceManager::emPeekRecorderVoiceMeter() {
  auto recorder = EMAudioRecorderUtil::recorder();
  if (!recorder || !recorder->isRecording()) return 0;
  // The meters hold the level of the last update, so they are refreshed before each reading.
  recorder->updateMeters();
  // Turns decibels into a linear amplitude: 0 dB gives 1, -20 dB gives 10 to the power -1 = 0.1,
  // and -60 dB gives 0.001.
  return std::pow(10.0, 0.05 * recorder->peakPower(0));
}

bool EMCDDeviceManager::emCheckMicrophoneAvailability() {
  auto session = media::AudioSession::shared();
  switch (session->recordPermission()) {
    case media::AudioSession::RecordPermission::Granted: return true;
    case media::AudioSession::RecordPermission::Denied: return false;
    case media::AudioSession::RecordPermission::Undetermined: break;
  }
  // Nothing waits for the answer here; a caller learns it by asking again once recordPermission()
  // has it.
  session->requestRecordPermission(nullptr);
  return false;
}

// MARK: - Playing

bool EMCDDeviceManager::isPlaying() const { return EMAudioPlayerUtil::isPlaying(); }

void EMCDDeviceManager::asyncPlayingWithPath(const std::string& amrPath, ErrorDone completion) {
  // Only a start from silence sets the session. When something is playing, that is stopped and the
  // session is not set again here.
  if (isPlaying())
    EMAudioPlayerUtil::stopCurrentPlaying();
  else
    setupAudioSessionCategory(kCategoryPlayback, true);
  const std::string wavPath = withExtension(amrPath, "wav");
  // A WAV already beside the AMR is played without converting, even if the AMR itself is gone. The
  // && keeps convertAMR from running in that case.
  if (!base::files::exists(wavPath) && !convertAMR(amrPath, wavPath)) {
    if (completion) completion(EMVoiceError::make(EMVoiceError::kInitRecorderFailKey, EMVoiceError::kConvertFail));
    return;
  }
  std::weak_ptr<EMCDDeviceManager> weak = weak_from_this();
  EMAudioPlayerUtil::asyncPlayingWithPath(wavPath, [weak, completion = std::move(completion)](
                                                       std::optional<media::Error> error) {
    // The reset comes before the completion: a completion that plays the next message sets the
    // session to playback, and a reset after it would undo that.
    if (auto self = weak.lock()) self->resetSession();
    if (completion) completion(std::move(error));
  });
}

void EMCDDeviceManager::stopPlaying() { stopPlayingWithChangeCategory(true); }

void EMCDDeviceManager::stopPlayingWithChangeCategory(bool changeCategory) {
  EMAudioPlayerUtil::stopCurrentPlaying();
  // With false the session keeps its category and active state, so a following start that wants
  // the same ones finds them in place.
  if (changeCategory) resetSession();
}

// MARK: - Conversion

bool EMCDDeviceManager::convertAMR(const std::string& amrPath, const std::string& wavPath) {
  if (!base::files::exists(amrPath)) return false;
  // The converter replaces the target only when it succeeds: a file already there proves nothing.
  return EMVoiceConverter::amrToWav(amrPath, wavPath) == 0 && base::files::exists(wavPath);
}

bool EMCDDeviceManager::convertWAV(const std::string& wavPath, const std::string& amrPath) {
  if (!base::files::exists(wavPath)) return false;
  // Both a zero result and an existing target are required, because finishRecording deletes the
  // WAV on the strength of this answer.
  return EMVoiceConverter::wavToAmr(wavPath, amrPath) == 0 && base::files::exists(amrPath);
}

// MARK: - Sound and vibration

media::SystemSound::SoundID EMCDDeviceManager::playNewMessageSound() {
  auto sounds = media::SystemSound::shared();
  const auto sound = sounds->createForResource(kNewMessageSound, kNewMessageSoundType);
  // Zero means no sound was made, so there is nothing to play or dispose of.
  if (sound == 0) return 0;
  // Set before play, so that even a very short sound finds its clean-up in place. The block
  // captures nothing and takes the id as its argument, so it does not depend on this manager.
  sounds->setCompletion(sound, [](media::SystemSound::SoundID finished) {
    auto owner = media::SystemSound::shared();
    owner->removeCompletion(finished);
    owner->dispose(finished);
  });
  sounds->play(sound);
  return sound;
}

void EMCDDeviceManager::playVibration() { media::SystemSound::shared()->play(media::SystemSound::kVibrate); }
