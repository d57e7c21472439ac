/*
 * Simulates playback with a clock and one timer: no samples are sent anywhere. The position is
 * offset_ plus the time since resumedAt_ while playing, and offset_ alone otherwise. play() arms a
 * timer for the remaining length, pause() and stop() disarm it, and finish() runs when it fires
 * and reports to the delegate.
 */
#include "media/AudioPlayer.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "media/AudioPlayerDelegate.h"
#include "media/AudioSession.h"

namespace media {

namespace fs = std::filesystem;

AudioPlayer::AudioPlayer(fs::path path, WavFile wav) : path_(std::move(path)), wav_(std::move(wav)) {}

std::shared_ptr<AudioPlayer> AudioPlayer::create(const fs::path& path, Error* error) {
  if (!base::files::exists(path) || base::files::isDirectory(path)) {
    if (error) *error = Error{kErrorDomain, kErrorFileNotFound, "The audio file does not exist.", ""};
    return nullptr;
  }
  std::string problem;
  auto wav = WavFile::read(path, &problem);
  if (!wav) {
    base::logWarning() << "audio player: " << path.string() << ": " << problem;
    if (error) *error = Error{kErrorDomain, kErrorNotAudio, "The file is not a playable audio file.", ""};
    return nullptr;
  }
  return std::shared_ptr<AudioPlayer>(new AudioPlayer(path, std::move(*wav)));
}

double AudioPlayer::currentTime() const {
  if (!playing_) return offset_;
  // With 3 s played before a pause and 2 s since resuming, this gives 5. The cap matters when the
  // timer fires late and the clock is already past the end.
  return std::min(duration(), offset_ + base::toSeconds(base::Clock::current().now() - resumedAt_));
}

bool AudioPlayer::play() {
  if (playing_) return true;
  if (!AudioSession::shared()->canPlay()) {
    base::logWarning() << "audio player: the session's category does not allow playing";
    return false;
  }
  if (offset_ >= duration()) offset_ = 0;
  playing_ = true;
  resumedAt_ = base::Clock::current().now();
  // Tied to the player: a player that is dropped while playing stops and reports nothing.
  end_ = base::RunLoop::main().scheduleTimer(weak_from_this(), base::seconds(duration() - offset_), false,
                                             [this] { finish(); });
  return true;
}

void AudioPlayer::pause() {
  if (!playing_) return;
  // Must come before playing_ is cleared: currentTime() would otherwise return the old offset_ and
  // the current run would be lost.
  offset_ = currentTime();
  playing_ = false;
  if (end_) end_->invalidate();
  end_.reset();
}

void AudioPlayer::stop() {
  playing_ = false;
  offset_ = 0;
  if (end_) end_->invalidate();
  end_.reset();
}

void AudioPlayer::finish() {
  // Keeps the player alive if the delegate drops the last other reference during its callback. The
  // state is reset first, so the delegate may call play() again from there.
  auto self = shared_from_this();
  playing_ = false;
  offset_ = 0;
  end_.reset();
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (wav_.truncated())
    delegate->audioPlayerDecodeErrorDidOccur(*this, Error{kErrorDomain, kErrorDecode, "The audio data is damaged.", ""});
  else
    delegate->audioPlayerDidFinishPlaying(*this, true);
}

}  // namespace media
