#pragma once
// The application's audio session: what it means to do with sound (its category),
// whether it holds the audio hardware, and the user's answer on the microphone.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/Error.h"

namespace media {

class AudioSession {
 public:
  enum class Category { Ambient, SoloAmbient, Playback, Record, PlayAndRecord };
  enum class RecordPermission { Undetermined, Denied, Granted };
  static constexpr const char* kErrorDomain = "media.AudioSession";
  static constexpr int kErrorActivationFailed = 1;

  static std::shared_ptr<AudioSession> shared();

  std::optional<Error> setCategory(Category category);
  Category category() const { return category_; }
  // `notifyOthers` lets other applications' sessions resume once this one goes off.
  std::optional<Error> setActive(bool active, bool notifyOthers = false);
  bool isActive() const { return active_; }
  bool notifiedOthersOnLastDeactivation() const { return notifiedOthers_; }
  // Whether the category lets the application record or play.
  bool canRecord() const { return category_ == Category::Record || category_ == Category::PlayAndRecord; }
  bool canPlay() const { return category_ != Category::Record; }

  RecordPermission recordPermission() const { return recordPermission_; }
  // Asks the user once; later calls answer with the stored choice. The answer comes on the main queue.
  void requestRecordPermission(std::function<void(bool granted)> answer);

  // Settable state: the stored permission, what the user answers when asked, and
  // an audio system that refuses to switch the session on or off.
  void setRecordPermission(RecordPermission permission) { recordPermission_ = permission; }
  void setRecordPermissionAnswer(bool granted) { answerGrants_ = granted; }
  void setActivationFails(bool fails) { activationFails_ = fails; }

 private:
  AudioSession() = default;

  Category category_ = Category::SoloAmbient;
  bool active_ = false;
  bool notifiedOthers_ = false;
  RecordPermission recordPermission_ = RecordPermission::Undetermined;
  bool answerGrants_ = true;
  bool activationFails_ = false;
};

std::string toString(AudioSession::Category category);

}  // namespace media
