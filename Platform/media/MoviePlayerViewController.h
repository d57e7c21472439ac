#pragma once
// The full-screen movie player for a file on the device: presented, it reads the movie's
// header (prepare), plays it through to its end by the run loop's clock and then closes
// itself; "完成" closes it early. A missing file, or one that is no movie, ends at once with
// an error instead. Each end posts kPlaybackDidFinishNotification with this player as
// sender and {"reason": FinishReason as a number, "error": text when it failed}.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/Error.h"
#include "media/MovieFile.h"
#include "ui/ViewController.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace media {

class MoviePlayerViewController : public ui::ViewController {
 public:
  enum class SourceType { Unknown, File, Streaming };
  enum class PlaybackState { Stopped, Playing, Paused };
  enum class FinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };
  static constexpr const char* kPlaybackDidFinishNotification = "media.MoviePlayerPlaybackDidFinish";
  static constexpr const char* kReasonKey = "reason";
  static constexpr const char* kErrorKey = "error";
  static constexpr const char* kDoneTitle = "完成";
  static constexpr const char* kErrorDomain = "media.MoviePlayer";
  static constexpr int kErrorUnreadable = 1;
  static constexpr int kErrorNotStreamable = 2;

  // The player of `contentURL`: a file:// address, or a plain path.
  static std::shared_ptr<MoviePlayerViewController> create(std::string contentURL);

  const std::string& contentURL() const { return contentURL_; }
  SourceType sourceType() const { return sourceType_; }
  void setSourceType(SourceType type) { sourceType_ = type; }
  bool shouldAutoplay() const { return shouldAutoplay_; }
  void setShouldAutoplay(bool autoplay) { shouldAutoplay_ = autoplay; }

  // Reads the movie's header once; false (and the error kept) when it cannot be played.
  bool prepareToPlay();
  bool isPreparedToPlay() const { return movie_.has_value(); }
  // Starts playing (preparing first): a failure ends with PlaybackError.
  void play();
  void pause();
  // Stops and closes, as "完成" does.
  void stop();
  PlaybackState playbackState() const { return state_; }
  // Seconds of the movie, once prepared.
  double duration() const { return movie_ ? movie_->duration : 0; }
  // Seconds played so far.
  double currentPlaybackTime() const;
  const std::optional<Error>& error() const { return error_; }
  // Called once, when playing ends for any reason, before the player closes.
  void setOnFinish(std::function<void(FinishReason)> onFinish) { onFinish_ = std::move(onFinish); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

 private:
  explicit MoviePlayerViewController(std::string contentURL) : contentURL_(std::move(contentURL)) {}
  std::string path() const;
  void finish(FinishReason reason);
  void showState();

  std::string contentURL_;
  SourceType sourceType_ = SourceType::Unknown;
  bool shouldAutoplay_ = true;
  bool finished_ = false;
  std::optional<MovieFile> movie_;
  std::optional<Error> error_;
  PlaybackState state_ = PlaybackState::Stopped;
  // Seconds played before the current run started, and when it started (the clock's time).
  double played_ = 0;
  double runStartedAt_ = 0;
  std::shared_ptr<base::Timer> endTimer_;
  std::shared_ptr<ui::Label> stateLabel_;
  std::function<void(FinishReason)> onFinish_;
};

}  // namespace media
