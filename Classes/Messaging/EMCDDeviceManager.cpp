#include "Messaging/EMCDDeviceManager.h"

#include "base/SandboxScoped.h"

namespace {

constexpr const char* kNewMessageSound = "IMKit.bundle/in";
constexpr const char* kNewMessageSoundType = "caf";

}  // namespace

std::shared_ptr<EMCDDeviceManager> EMCDDeviceManager::sharedInstance() {
  static base::SandboxScoped<EMCDDeviceManager> scoped;
  return scoped.get([] { return std::make_shared<EMCDDeviceManager>(); });
}

media::SystemSound::SoundID EMCDDeviceManager::playNewMessageSound() {
  auto sounds = media::SystemSound::shared();
  const auto sound = sounds->createForResource(kNewMessageSound, kNewMessageSoundType);
  if (sound == 0) return 0;
  sounds->setCompletion(sound, [](media::SystemSound::SoundID finished) {
    auto owner = media::SystemSound::shared();
    owner->removeCompletion(finished);
    owner->dispose(finished);
  });
  sounds->play(sound);
  return sound;
}

void EMCDDeviceManager::playVibration() { media::SystemSound::shared()->play(media::SystemSound::kVibrate); }
