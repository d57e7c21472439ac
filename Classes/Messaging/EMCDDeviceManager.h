#pragma once
// The one shared helper for the device's sounds and vibrator, as the chat screens and
// the tab shell use them for new messages.

#include <memory>

#include "media/SystemSound.h"

class EMCDDeviceManager {
 public:
  static std::shared_ptr<EMCDDeviceManager> sharedInstance();

  // Plays the new-message sound ("in.caf" of the IM kit's resources) and returns its id,
  // 0 when the sound is missing; the sound is disposed of once it has finished.
  media::SystemSound::SoundID playNewMessageSound();
  // Vibrates the device once.
  void playVibration();
};
