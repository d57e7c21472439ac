/*
 * Runs voice recording around one piece of shared state: recorder_ in the shared object is set
 * while a recording is under way, and null otherwise. A start creates the recorder and clears it
 * again when recording does not begin. A stop only stores the caller's completion and stops the
 * recorder; audioRecorderDidFinishRecording later clears the state and hands over the path. A
 * cancel clears both at once, so a completion still waiting is dropped without a call.
 */
#include "Messaging/EMAudioRecorderUtil.h"

#include <filesystem>

#include "Messaging/EMVoiceError.h"
#include "base/SandboxScoped.h"
#include "media/AudioRecorder.h"

namespace {
constexpr int kVoiceSampleRate = 8000;
}  // namespace

std::shared_ptr<EMAudioRecorderUtil> EMAudioRecorderUtil::sharedInstance() {
  static base::SandboxScoped<EMAudioRecorderUtil> scoped;
  return scoped.get([] { return std::make_shared<EMAudioRecorderUtil>(); });
}

const media::WavFormat& EMAudioRecorderUtil::recordSetting() {
  if (!recordSetting_) recordSetting_ = media::WavFormat{kVoiceSampleRate, 1, 16};
  return *recordSetting_;
}

bool EMAudioRecorderUtil::isRecording() { return sharedInstance()->recorder_ != nullptr; }

std::shared_ptr<media::AudioRecorder> EMAudioRecorderUtil::recorder() { return sharedInstance()->recorder_; }

void EMAudioRecorderUtil::asyncStartRecordingWithPreparePath(const std::string& path, StartDone completion) {
  auto self = sharedInstance();
  // Only the part after the last dot is replaced, so msg.1 and msg.2 would both record into
  // msg.wav.
  const std::filesystem::path wav = std::filesystem::path(path).replace_extension("wav");
  media::Error error;
  self->recorder_ = media::AudioRecorder::create(wav, self->recordSetting(), &error);
  if (self->recorder_) {
    self->startDate_ = base::Date::now();
    self->recorder_->setMeteringEnabled(true);
    // The delegate is passed weakly because this object owns the recorder; a strong pointer back
    // would keep both alive.
    self->recorder_->setDelegate(std::weak_ptr<media::AudioRecorderDelegate>(self));
    // A session that does not let the application record fails like a recorder that cannot be made.
    if (!self->recorder_->record()) self->recorder_.reset();
  }
  if (!self->recorder_) {
    if (completion) completion(EMVoiceError::make(EMVoiceError::kInitRecorderFailKey, EMVoiceError::kInitFail));
    return;
  }
  if (completion) completion(std::nullopt);
}

void EMAudioRecorderUtil::asyncStopRecordingWithCompletion(StopDone completion) {
  auto self = sharedInstance();
  if (!self->recorder_) {
    if (completion) completion(std::nullopt);
    return;
  }
  // Stored before the stop, so the finish report finds it. recorder_ stays set, and isRecording()
  // true, until that report.
  self->recordFinish_ = std::move(completion);
  // The recorder writes the file now and reports the end in a later turn of the main queue.
  self->recorder_->stop();
}

void EMAudioRecorderUtil::cancelCurrentRecording() {
  auto self = sharedInstance();
  if (self->recorder_) {
    // Detached before stopping, so the stop sends no finish report to this object.
    self->recorder_->setDelegate({});
    if (self->recorder_->isRecording()) self->recorder_->stop();
  }
  self->recorder_.reset();
  self->recordFinish_ = nullptr;
}

void EMAudioRecorderUtil::audioRecorderDidFinishRecording(media::AudioRecorder& recorder, bool successfully) {
  // A recorder dropped meanwhile (cancelled, replaced) reports nothing.
  if (recorder_.get() != &recorder) return;
  std::optional<std::string> path;
  if (successfully) path = recorder.url().string();
  // Completion and recorder are cleared before the call, so a completion may start the next
  // recording without having it wiped on return.
  auto finish = std::move(recordFinish_);
  recordFinish_ = nullptr;
  recorder_.reset();
  if (finish) finish(path);
}
