#pragma once
// Short alert sounds and the vibrator. Sounds are registered from files (bundle
// resources), played on demand and finish after their length on the installed
// clock; every play is recorded so tests can tell what the user would have heard.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace media {

class SystemSound : public std::enable_shared_from_this<SystemSound> {
 public:
  using SoundID = std::uint32_t;
  // The vibrator, played like a sound.
  static constexpr SoundID kVibrate = 4095;

  static std::shared_ptr<SystemSound> shared();

  // A sound for a file; 0 when the file does not exist.
  SoundID create(const std::filesystem::path& file);
  // A sound for a bundle resource by name and extension; 0 when there is none.
  SoundID createForResource(const std::string& name, const std::string& extension);
  void dispose(SoundID sound);
  bool isRegistered(SoundID sound) const { return sounds_.count(sound) > 0; }

  // Called on the main queue each time the sound has finished playing.
  void setCompletion(SoundID sound, std::function<void(SoundID)> completion);
  void removeCompletion(SoundID sound);
  // Plays a registered sound or the vibrator; an unknown id plays nothing.
  void play(SoundID sound);

  // What was played, in order: the file name of each sound, "vibrate" for the vibrator.
  const std::vector<std::string>& played() const { return played_; }
  int vibrationCount() const;

 private:
  SystemSound() = default;

  std::map<SoundID, std::filesystem::path> sounds_;
  std::map<SoundID, std::function<void(SoundID)>> completions_;
  std::vector<std::string> played_;
  SoundID next_ = 4096;
};

}  // namespace media
