/*
 * Holds the session's state as plain fields; no audio hardware is touched. Players and recorders
 * ask canPlay() and canRecord() before starting, so the category must be set before them, while
 * the active flag does not enter into either answer.
 */
#include "media/AudioSession.h"

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/SandboxScoped.h"

namespace media {

std::shared_ptr<AudioSession> AudioSession::shared() {
  static base::SandboxScoped<AudioSession> scoped;
  return scoped.get([] { return std::shared_ptr<AudioSession>(new AudioSession()); });
}

std::optional<Error> AudioSession::setCategory(Category category) {
  if (category != category_) base::logDebug() << "audio session: category " << toString(category);
  category_ = category;
  return std::nullopt;
}

std::optional<Error> AudioSession::setActive(bool active, bool notifyOthers) {
  // A refused switch leaves both the active flag and the notify flag as they were.
  if (activationFails_)
    return Error{kErrorDomain, kErrorActivationFailed,
                 active ? "The audio session cannot be activated." : "The audio session cannot be deactivated.", ""};
  active_ = active;
  // Activating leaves this alone, so it keeps describing the last deactivation.
  if (!active) notifiedOthers_ = notifyOthers;
  return std::nullopt;
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> answer) {
  // The choice is settled during the call; only the answer waits for the main queue. It carries
  // the value captured here, so a later setRecordPermission() does not alter it.
  if (recordPermission_ == RecordPermission::Undetermined)
    recordPermission_ = answerGrants_ ? RecordPermission::Granted : RecordPermission::Denied;
  const bool granted = recordPermission_ == RecordPermission::Granted;
  if (answer) base::dispatch::async(base::dispatch::mainQueue(), [answer = std::move(answer), granted] { answer(granted); });
}

std::string toString(AudioSession::Category category) {
  switch (category) {
    case AudioSession::Category::Ambient: return "ambient";
    case AudioSession::Category::SoloAmbient: return "solo-ambient";
    case AudioSession::Category::Playback: return "playback";
    case AudioSession::Category::Record: return "record";
    case AudioSession::Category::PlayAndRecord: return "play-and-record";
  }
  return "unknown";
}

}  // namespace media
