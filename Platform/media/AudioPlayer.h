#pragma once
// Plays a WAV file. Nothing is heard on this machine; the playback takes the file's
// length on the installed clock and then tells the delegate, so a manual clock
// plays a minute-long message in no time. Samples cut short by the end of the file
// end the playback there with a decode error.

#include <filesystem>
#include <memory>

#include "base/Clock.h"
#include "media/Error.h"
#include "media/WavFile.h"

namespace base {
class Timer;
}

namespace media {

class AudioPlayerDelegate;

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  static constexpr const char* kErrorDomain = "media.AudioPlayer";
  static constexpr int kErrorFileNotFound = 1;
  static constexpr int kErrorNotAudio = 2;
  static constexpr int kErrorDecode = 3;

  // A player for the WAV file at `path`; nothing (and `error`) when the file is
  // missing or not a WAV file this player reads.
  static std::shared_ptr<AudioPlayer> create(const std::filesystem::path& path, Error* error = nullptr);

  void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
  bool prepareToPlay() { return true; }
  // Starts, or resumes after pause(); false when the audio session's category does not allow playing.
  bool play();
  void pause();
  // Stops without telling the delegate and goes back to the start.
  void stop();
  bool isPlaying() const { return playing_; }

  const std::filesystem::path& url() const { return path_; }
  const WavFormat& format() const { return wav_.format(); }
  double duration() const { return wav_.duration(); }
  double currentTime() const;

 private:
  AudioPlayer(std::filesystem::path path, WavFile wav);
  void finish();

  std::filesystem::path path_;
  WavFile wav_;
  std::weak_ptr<AudioPlayerDelegate> delegate_;
  bool playing_ = false;
  double offset_ = 0;  // seconds played before the current run
  base::TimePoint resumedAt_{};
  std::shared_ptr<base::Timer> end_;
};

}  // namespace media
