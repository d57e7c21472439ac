#pragma once
// The one player of voice messages (WAV files). A new playback replaces the one under way,
// whose completion is then dropped uncalled.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/AudioPlayerDelegate.h"
#include "media/Error.h"

namespace media {
class AudioPlayer;
}

class EMAudioPlayerUtil : public media::AudioPlayerDelegate {
 public:
  using Done = std::function<void(std::optional<media::Error>)>;

  static std::shared_ptr<EMAudioPlayerUtil> sharedInstance();

  // A player is held: from the start of a playback until it ends or is stopped.
  static bool isPlaying();
  // The file playing now, "" when none plays.
  static std::string playingFilePath();
  // Plays the WAV file; the completion hears how the playback ended (no error at its end).
  static void asyncPlayingWithPath(const std::string& path, Done completion);
  // Stops without calling the completion.
  static void stopCurrentPlaying();

  void audioPlayerDidFinishPlaying(media::AudioPlayer& player, bool successfully) override;
  void audioPlayerDecodeErrorDidOccur(media::AudioPlayer& player, const media::Error& error) override;

 private:
  // Detaches and drops the player, then hands `error` to the completion taken off first.
  void finish(std::optional<media::Error> error);

  std::shared_ptr<media::AudioPlayer> player_;
  Done playFinish_;
};
