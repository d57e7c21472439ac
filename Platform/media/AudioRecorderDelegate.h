#pragma once
// Told when a recording has ended, on the main queue.

namespace media {

class AudioRecorder;
struct Error;

class AudioRecorderDelegate {
 public:
  virtual ~AudioRecorderDelegate() = default;
  // After stop(): `successfully` is false when the file could not be written.
  virtual void audioRecorderDidFinishRecording(AudioRecorder&, bool /*successfully*/) {}
  virtual void audioRecorderEncodeErrorDidOccur(AudioRecorder&, const Error&) {}
};

}  // namespace media
