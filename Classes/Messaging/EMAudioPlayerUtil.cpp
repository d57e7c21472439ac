/*
 * Plays one file at a time through a shared object that holds the player and the completion to
 * call. A playback's outcome, from a missing file to a normal end, goes through finish(), which
 * clears both before reporting; stopping or replacing a playback drops its completion without a
 * report.
 */
#include "Messaging/EMAudioPlayerUtil.h"

#include "Messaging/EMVoiceError.h"
#include "base/Files.h"
#include "base/SandboxScoped.h"
#include "media/AudioPlayer.h"

std::shared_ptr<EMAudioPlayerUtil> EMAudioPlayerUtil::sharedInstance() {
  static base::SandboxScoped<EMAudioPlayerUtil> scoped;
  return scoped.get([] { return std::make_shared<EMAudioPlayerUtil>(); });
}

bool EMAudioPlayerUtil::isPlaying() { return sharedInstance()->player_ != nullptr; }

std::string EMAudioPlayerUtil::playingFilePath() {
  auto self = sharedInstance();
  return self->player_ && self->player_->isPlaying() ? self->player_->url().string() : std::string();
}

void EMAudioPlayerUtil::asyncPlayingWithPath(const std::string& path, Done completion) {
  auto self = sharedInstance();
  // The playback under way, if any, ends unheard.
  if (self->player_) {
    // Detached before it stops, so that stopping cannot come back as an end of playback and call
    // the old completion.
    self->player_->setDelegate({});
    self->player_->stop();
    self->player_.reset();
  }
  // Stored before the checks, because a missing file or a player that fails to start reports
  // through it, before this call returns.
  self->playFinish_ = std::move(completion);
  if (!base::files::exists(path)) return self->finish(EMVoiceError::make(EMVoiceError::kNotFoundKey, EMVoiceError::kNotFound));
  self->player_ = media::AudioPlayer::create(path);
  if (!self->player_) return self->finish(EMVoiceError::make(EMVoiceError::kInitPlayerFailKey, EMVoiceError::kInitFail));
  self->player_->setDelegate(std::weak_ptr<media::AudioPlayerDelegate>(self));
  self->player_->prepareToPlay();
  // A session that does not let the application play fails like a player that cannot be made.
  if (!self->player_->play()) self->finish(EMVoiceError::make(EMVoiceError::kInitPlayerFailKey, EMVoiceError::kInitFail));
}

void EMAudioPlayerUtil::stopCurrentPlaying() {
  auto self = sharedInstance();
  if (self->player_) {
    self->player_->setDelegate({});
    self->player_->stop();
  }
  self->player_.reset();
  self->playFinish_ = nullptr;
}

void EMAudioPlayerUtil::finish(std::optional<media::Error> error) {
  if (player_) player_->setDelegate({});
  player_.reset();
  // Moved out first: the completion may start another playback, and the one stored by that must
  // not be cleared afterwards.
  auto done = std::move(playFinish_);
  playFinish_ = nullptr;
  if (done) done(std::move(error));
}

void EMAudioPlayerUtil::audioPlayerDidFinishPlaying(media::AudioPlayer& player, bool) {
  if (player_.get() == &player) finish(std::nullopt);
}

void EMAudioPlayerUtil::audioPlayerDecodeErrorDidOccur(media::AudioPlayer& player, const media::Error&) {
  if (player_.get() == &player) finish(EMVoiceError::make(EMVoiceError::kPlayFailKey, EMVoiceError::kPlayFail));
}
