/*
 * Keeps files and completions in two maps under the same ids. play() records a name, works out the
 * length and schedules the completion for when that time has passed.
 */
#include "media/SystemSound.h"

#include <algorithm>

#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "media/WavFile.h"

namespace media {

namespace {
constexpr const char* kVibrateName = "vibrate";
// A short vibration pulse.
constexpr double kVibrateSeconds = 0.4;
}  // namespace

std::shared_ptr<SystemSound> SystemSound::shared() {
  static base::SandboxScoped<SystemSound> scoped;
  return scoped.get([] { return std::shared_ptr<SystemSound>(new SystemSound()); });
}

SystemSound::SoundID SystemSound::create(const std::filesystem::path& file) {
  if (!base::files::exists(file) || base::files::isDirectory(file)) return 0;
  // Ids count up from 4096, clear of the vibrator's 4095 and of the 0 that means failure.
  SoundID id = next_++;
  sounds_[id] = file;
  return id;
}

SystemSound::SoundID SystemSound::createForResource(const std::string& name, const std::string& extension) {
  auto path = base::Bundle::main().pathForResource(name, extension);
  return path ? create(*path) : 0;
}

void SystemSound::dispose(SoundID sound) {
  sounds_.erase(sound);
  completions_.erase(sound);
}

void SystemSound::setCompletion(SoundID sound, std::function<void(SoundID)> completion) {
  completions_[sound] = std::move(completion);
}

void SystemSound::removeCompletion(SoundID sound) { completions_.erase(sound); }

void SystemSound::play(SoundID sound) {
  double seconds = 0;
  if (sound == kVibrate) {
    played_.push_back(kVibrateName);
    seconds = kVibrateSeconds;
  } else {
    auto it = sounds_.find(sound);
    // An unknown id is neither recorded nor followed by a completion.
    if (it == sounds_.end()) return;
    played_.push_back(it->second.filename().string());
    // Only WAV files tell their length here; any other sound counts as instantaneous.
    if (auto wav = WavFile::read(it->second)) seconds = wav->duration();
  }
  // Held weakly, so a sound still playing does not keep this object alive.
  std::weak_ptr<SystemSound> weak = weak_from_this();
  base::dispatch::after(seconds, [weak, sound] {
    auto self = weak.lock();
    if (!self) return;
    // Looked up at the end of the sound, not at its start: a completion set meanwhile is called,
    // and one removed or disposed of is not.
    auto it = self->completions_.find(sound);
    if (it == self->completions_.end() || !it->second) return;
    // Called through a copy, because the completion may dispose of the sound or replace its own
    // entry, which would destroy the function while it runs.
    auto completion = it->second;
    completion(sound);
  });
}

int SystemSound::vibrationCount() const {
  return static_cast<int>(std::count(played_.begin(), played_.end(), kVibrateName));
}

}  // namespace media
