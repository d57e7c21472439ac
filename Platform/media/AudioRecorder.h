#pragma once
// Records linear PCM into a WAV file. The "microphone" is the WAV file named by the
// setting AudioInputFile (mixed to the recorder's channels and rate, silence once
// it runs out) or silence; how much is recorded follows the installed clock, so a
// manual clock records exactly the time a test advances.

#include <filesystem>
#include <memory>
#include <vector>

#include "base/Clock.h"
#include "media/Error.h"
#include "media/WavFile.h"

namespace media {

class AudioRecorderDelegate;

class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
 public:
  static constexpr const char* kErrorDomain = "media.AudioRecorder";
  static constexpr int kErrorUnsupportedFormat = 1;
  static constexpr int kErrorCannotCreateFile = 2;
  // The level meters read for silence.
  static constexpr float kSilenceDecibels = -160.0f;

  // A recorder for `path` with `settings`; nothing (and `error`) when the settings
  // are not 16-bit PCM with one or two channels or the file's folder does not exist.
  static std::shared_ptr<AudioRecorder> create(const std::filesystem::path& path, const WavFormat& settings,
                                               Error* error = nullptr);

  void setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
  // Creates the file (an empty WAV) so it exists from the start.
  bool prepareToRecord();
  // Starts recording; false when the audio session's category does not allow it
  // or the file cannot be created.
  bool record();
  // Ends the recording, writes the file and tells the delegate.
  void stop();
  bool isRecording() const { return recording_; }
  // Seconds recorded so far (0 once stopped).
  double currentTime() const;
  // Removes the file; only when not recording.
  bool deleteRecording();

  const std::filesystem::path& url() const { return path_; }
  const WavFormat& settings() const { return settings_; }

  void setMeteringEnabled(bool enabled) { metering_ = enabled; }
  bool isMeteringEnabled() const { return metering_; }
  // Measures the last 50 ms of input; the powers below read from the last update.
  void updateMeters();
  // Levels in decibels relative to full scale: 0 for a full-scale peak, kSilenceDecibels for silence.
  float peakPower(int channel) const;
  float averagePower(int channel) const;

 private:
  AudioRecorder(std::filesystem::path path, WavFormat settings);
  // Input samples (interleaved for the recorder's channels) from `first` on, `count` frames.
  std::vector<std::int16_t> input(std::size_t first, std::size_t count) const;
  std::size_t framesAt(base::TimePoint t) const;

  std::filesystem::path path_;
  WavFormat settings_;
  std::weak_ptr<AudioRecorderDelegate> delegate_;
  std::vector<std::int16_t> source_;  // mono, at the recorder's rate
  bool recording_ = false;
  base::TimePoint started_{};
  bool metering_ = false;
  std::vector<float> peak_, average_;
};

}  // namespace media
