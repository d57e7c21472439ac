#pragma once
// The one shared object through which the application touches the audio hardware: it
// records voice into WAV files and turns them into AMR-NB, plays AMR voice files by way of
// WAV, sets the audio session, watches the proximity sensor, and plays the new-message
// sound and the vibration. Called on the main queue; every completion comes on it too.
// Failures reach the completions as errors of EMVoiceError.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "media/Error.h"
#include "media/SystemSound.h"

namespace base {
class SerialQueue;
struct Notification;
}  // namespace base

class EMCDDeviceManagerProximitySensorDelegate {
 public:
  virtual ~EMCDDeviceManagerProximitySensorDelegate() = default;
  // The device went close to the user's ear, or away from it.
  virtual void proximitySensorChanged(bool isCloseToUser) = 0;
};

class EMCDDeviceManagerDelegate : public EMCDDeviceManagerProximitySensorDelegate {};

class EMCDDeviceManager : public std::enable_shared_from_this<EMCDDeviceManager> {
 public:
  using Error = media::Error;
  using ErrorDone = std::function<void(std::optional<Error>)>;
  // The AMR file and its length in whole seconds; "" and 0 with an error.
  using StopDone = std::function<void(const std::string& amrPath, int duration, std::optional<Error>)>;
  // The session categories by the numbers the operations take; any other number is ambient.
  enum SessionCategory { kCategoryAmbient = 0, kCategoryPlayback = 1, kCategoryRecord = 2 };

  static std::shared_ptr<EMCDDeviceManager> sharedInstance();
  EMCDDeviceManager();
  ~EMCDDeviceManager();

  void setDelegate(std::weak_ptr<EMCDDeviceManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<EMCDDeviceManagerDelegate> delegate() const { return delegate_.lock(); }

  // Where recordings go: Library/appdata/chatbuffer under the home folder.
  static std::filesystem::path voiceFolder();

  // Recording. A file name msg records into msg.wav in the voice folder; the stop hands over
  // msg.amr and deletes msg.wav.
  void asyncStartRecordingWithFileName(const std::string& fileName, ErrorDone completion);
  void asyncStopRecordingWithCompletion(StopDone completion);
  void cancelCurrentRecording();
  bool isRecording() const;
  // The shortest recording accepted, in seconds.
  static double recordMinDuration() { return 1.0; }

  // Playing an AMR file, through the WAV beside it (made when missing).
  void asyncPlayingWithPath(const std::string& amrPath, ErrorDone completion);
  // Stops and resets the session (category ambient, not active).
  void stopPlaying();
  void stopPlayingWithChangeCategory(bool changeCategory);
  bool isPlaying() const;

  std::optional<Error> setupAudioSessionCategory(int category, bool isActive);
  const std::string& currCategory() const { return currCategory_; }
  bool currActive() const { return currActive_; }

  // True when the conversion made the target.
  static bool convertAMR(const std::string& amrPath, const std::string& wavPath);
  static bool convertWAV(const std::string& wavPath, const std::string& amrPath);

  // Proximity monitoring; without a sensor nothing switches on and all answer false.
  bool isProximitySensorEnabled() const;
  bool enableProximitySensor();
  bool disableProximitySensor();
  void sensorStateChanged(const base::Notification& notification);
  bool isCloseToUser() const { return isCloseToUser_; }
  bool isSupportProximitySensor() const { return isSupportProximitySensor_; }

  // Whether the user lets the application record: the answer already given; asking for the
  // first time answers false (the user's answer comes later).
  bool emCheckMicrophoneAvailability();
  // The recorder's peak level, 0 to 1; 0 when nothing records.
  double emPeekRecorderVoiceMeter();

  // Plays the new-message sound ("in.caf" of the IM kit's resources) and returns its id,
  // 0 when the sound is missing; the sound is disposed of once it has finished.
  media::SystemSound::SoundID playNewMessageSound();
  // Vibrates the device once.
  void playVibration();

  const base::Date& recorderStartDate() const { return recorderStartDate_; }
  const base::Date& recorderEndDate() const { return recorderEndDate_; }

 private:
  void observeProximity();
  void resetSession();
  void finishRecording(const std::string& wavPath, double duration, StopDone completion);

  base::Date recorderStartDate_;
  base::Date recorderEndDate_;
  std::string currCategory_;
  bool currActive_ = false;
  bool isSupportProximitySensor_ = false;
  bool isCloseToUser_ = false;
  std::weak_ptr<EMCDDeviceManagerDelegate> delegate_;
  // Counts the recordings started, so a late stop touches only its own.
  std::uint64_t recording_ = 0;
  // Turns finished recordings into AMR off the main queue.
  std::unique_ptr<base::SerialQueue> convertQueue_;
};
