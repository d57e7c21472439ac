#pragma once
// Told how a playback ended, on the main queue.

namespace media {

class AudioPlayer;
struct Error;

class AudioPlayerDelegate {
 public:
  virtual ~AudioPlayerDelegate() = default;
  virtual void audioPlayerDidFinishPlaying(AudioPlayer&, bool /*successfully*/) {}
  // The file's samples ended before their chunk said they would.
  virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer&, const Error&) {}
};

}  // namespace media
