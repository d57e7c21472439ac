/*
 * Nothing is gathered while recording runs: record() loads the whole input and notes the start
 * time, and stop() works out from the clock how many frames have passed and writes them in one go.
 * updateMeters() cuts its window out of the same input by the same frame count, so the meters
 * match what the file will hold. The order is create(), record(), stop(); record() calls
 * prepareToRecord() itself.
 */
#include "media/AudioRecorder.h"

#include <algorithm>
#include <cmath>

#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "media/AudioRecorderDelegate.h"
#include "media/AudioSession.h"

namespace media {

namespace fs = std::filesystem;

namespace {

constexpr double kMeterWindowSeconds = 0.05;

// Full scale is 32768: a level of 16384 gives 20 * log10(0.5), about -6 dB, and a peak of 1 about
// -90 dB. Zero has no logarithm and returns the floor directly.
float decibels(double level) {
  if (level <= 0) return AudioRecorder::kSilenceDecibels;
  return std::max(AudioRecorder::kSilenceDecibels, static_cast<float>(20.0 * std::log10(level / 32768.0)));
}

// The file the microphone hears: absolute, or relative to the resources.
std::optional<fs::path> inputFile() {
  std::string setting = base::Settings::shared().string("AudioInputFile");
  if (setting.empty()) return std::nullopt;
  fs::path path(setting);
  return path.is_absolute() ? path : base::Bundle::main().resourcePath() / path;
}

}  // namespace

AudioRecorder::AudioRecorder(fs::path path, WavFormat settings)
    : path_(std::move(path)), settings_(settings), peak_(settings.channels, kSilenceDecibels),
      average_(settings.channels, kSilenceDecibels) {}

std::shared_ptr<AudioRecorder> AudioRecorder::create(const fs::path& path, const WavFormat& settings, Error* error) {
  auto failWith = [&](int code, const std::string& text) -> std::shared_ptr<AudioRecorder> {
    if (error) *error = Error{kErrorDomain, code, text, ""};
    return nullptr;
  };
  if (settings.bitsPerSample != 16 || settings.channels < 1 || settings.channels > 2 || settings.sampleRate < 1000 ||
      settings.sampleRate > 192000)
    return failWith(kErrorUnsupportedFormat, "The recording format is not supported.");
  // Just the folder is checked here; the file itself is first created by prepareToRecord(), so a
  // folder that refuses writing shows up there as false.
  if (path.empty() || !base::files::isDirectory(path.parent_path()))
    return failWith(kErrorCannotCreateFile, "The recording file cannot be created.");
  return std::shared_ptr<AudioRecorder>(new AudioRecorder(path, settings));
}

bool AudioRecorder::prepareToRecord() {
  // Writing the empty header is skipped while recording, since record() has already put it in
  // place.
  if (recording_) return true;
  return base::files::writeAtomically(path_, WavFile::header(settings_, 0));
}

bool AudioRecorder::record() {
  if (recording_) return true;
  if (!AudioSession::shared()->canRecord()) {
    base::logWarning() << "audio recorder: the session's category does not allow recording";
    return false;
  }
  if (!prepareToRecord()) return false;
  // Drops the input of an earlier recording, so a refused microphone or an unusable file leaves
  // silence and not old sound.
  source_.clear();
  // A user who refused the microphone records silence, as on the phone.
  if (AudioSession::shared()->recordPermission() != AudioSession::RecordPermission::Denied) {
    if (auto file = inputFile()) {
      std::string problem;
      if (auto wav = WavFile::read(*file, &problem))
        source_ = wav->mono(settings_.sampleRate);
      else
        base::logOnce(base::LogLevel::Warning, "audio-input:" + file->string(),
                      "audio recorder: input " + file->string() + " unusable (" + problem + "); recording silence");
    }
  }
  // Taken after the input is loaded, so the time spent reading it does not count as recorded.
  started_ = base::Clock::current().now();
  recording_ = true;
  return true;
}

// Turns a time into a count of frames since the start: 1.5 s at 8000 Hz is 12000. A clock that has
// gone backwards counts as zero, which keeps the conversion to an unsigned type valid.
std::size_t AudioRecorder::framesAt(base::TimePoint t) const {
  double elapsed = std::max(0.0, base::toSeconds(t - started_));
  return static_cast<std::size_t>(std::llround(elapsed * settings_.sampleRate));
}

double AudioRecorder::currentTime() const {
  return recording_ ? base::toSeconds(base::Clock::current().now() - started_) : 0.0;
}

// The buffer starts as zeros, so frames beyond the end of source_ stay silent. Each mono sample is
// copied to every channel: in stereo, frame 3 of the result fills out[6] and out[7].
std::vector<std::int16_t> AudioRecorder::input(std::size_t first, std::size_t count) const {
  std::vector<std::int16_t> out(count * settings_.channels, 0);
  for (std::size_t i = 0; i < count && first + i < source_.size(); ++i)
    for (int c = 0; c < settings_.channels; ++c) out[i * settings_.channels + c] = source_[first + i];
  return out;
}

void AudioRecorder::stop() {
  if (!recording_) return;
  const std::size_t frames = framesAt(base::Clock::current().now());
  recording_ = false;
  // Replaces the empty WAV from prepareToRecord() with the header and all samples; the whole
  // recording is held in memory for this.
  const bool written = WavFile::write(path_, settings_, input(0, frames));
  if (!written) base::logError() << "audio recorder: cannot write " << path_.string();
  std::fill(peak_.begin(), peak_.end(), kSilenceDecibels);
  std::fill(average_.begin(), average_.end(), kSilenceDecibels);
  // The recorder stays alive until its delegate has heard of the end.
  base::dispatch::async(base::dispatch::mainQueue(), [self = shared_from_this(), written] {
    auto delegate = self->delegate_.lock();
    if (!delegate) return;
    // A failed write makes two calls, the error first and then the finish with false, so a
    // delegate that handles both must expect the pair.
    if (!written)
      delegate->audioRecorderEncodeErrorDidOccur(*self, Error{kErrorDomain, kErrorCannotCreateFile,
                                                              "The recording could not be written.", ""});
    delegate->audioRecorderDidFinishRecording(*self, written);
  });
}

bool AudioRecorder::deleteRecording() {
  if (recording_) return false;
  return base::files::remove(path_);
}

void AudioRecorder::updateMeters() {
  if (!metering_ || !recording_) return;
  const std::size_t end = framesAt(base::Clock::current().now());
  const auto window = static_cast<std::size_t>(kMeterWindowSeconds * settings_.sampleRate);
  // At 8000 Hz the window is 400 frames: with 1000 recorded it covers 600 to 999, with 100
  // recorded just those 100.
  const std::size_t first = end > window ? end - window : 0;
  const std::size_t count = end - first;
  auto samples = input(first, count);
  for (int c = 0; c < settings_.channels; ++c) {
    double peak = 0, squares = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // A double can hold 32768, the magnitude of the lowest sample, which a 16-bit integer
      // cannot.
      double s = std::abs(static_cast<double>(samples[i * settings_.channels + c]));
      peak = std::max(peak, s);
      squares += s * s;
    }
    peak_[c] = decibels(peak);
    // The average is the root of the mean square. Right after the start count is 0, and the test
    // avoids dividing by it.
    average_[c] = decibels(count ? std::sqrt(squares / count) : 0.0);
  }
}

// Returns the value of the last updateMeters(), or silence for a channel the recorder does not
// have.
float AudioRecorder::peakPower(int channel) const {
  return channel >= 0 && channel < settings_.channels ? peak_[channel] : kSilenceDecibels;
}

float AudioRecorder::averagePower(int channel) const {
  return channel >= 0 && channel < settings_.channels ? average_[channel] : kSilenceDecibels;
}

}  // namespace media
