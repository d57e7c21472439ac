#pragma once
// The one recorder of voice messages: 8 kHz mono 16-bit PCM into a WAV file beside the
// path it is given. Started, stopped and cancelled on the main queue; the recorder reports
// the end there too.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "media/AudioRecorderDelegate.h"
#include "media/Error.h"
#include "media/WavFile.h"

namespace media {
class AudioRecorder;
}

class EMAudioRecorderUtil : public media::AudioRecorderDelegate {
 public:
  using StartDone = std::function<void(std::optional<media::Error>)>;
  // The recorded file's path, or nothing when the recorder could not write it.
  using StopDone = std::function<void(std::optional<std::string> recordedPath)>;

  static std::shared_ptr<EMAudioRecorderUtil> sharedInstance();

  // From a successful start until the recorder reports the end, or a cancel.
  static bool isRecording();
  // Records into `path` with the extension "wav" (msg and msg.amr both record into msg.wav).
  static void asyncStartRecordingWithPreparePath(const std::string& path, StartDone completion);
  // Stops; the completion hears of the file once the recorder has written it.
  static void asyncStopRecordingWithCompletion(StopDone completion);
  // Drops the recording unreported; what was written so far stays.
  static void cancelCurrentRecording();
  static std::shared_ptr<media::AudioRecorder> recorder();

  void audioRecorderDidFinishRecording(media::AudioRecorder& recorder, bool successfully) override;

 private:
  const media::WavFormat& recordSetting();

  base::Date startDate_;
  StopDone recordFinish_;
  std::shared_ptr<media::AudioRecorder> recorder_;
  std::optional<media::WavFormat> recordSetting_;
};
