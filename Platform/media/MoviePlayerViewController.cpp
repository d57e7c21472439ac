/*
 * Plays a movie as a state machine over its duration, shown in a text label. Playing notes the
 * clock and sets a timer for the seconds left; pausing adds the elapsed run to `played_` and
 * cancels the timer. The timer, a failed preparation and the done button all lead to finish, which
 * takes effect once and then reports and dismisses. The first play prepares the file if
 * prepareToPlay was not called before.
 */
#include "media/MoviePlayerViewController.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/CheckedNumber.h"
#include "base/Clock.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Label.h"

namespace media {

namespace {

constexpr const char* kFileScheme = "file://";
constexpr double kBarHeight = 44;
// A movie whose file claims more than a century (up to billions of years) ends only when
// stopped: a longer wait would not fit the clock's count.
constexpr double kLongestEnd = 100 * 365.25 * 24 * 3600;

double clockSeconds() { return base::toSeconds(base::Clock::current().now().time_since_epoch()); }

}  // namespace

std::shared_ptr<MoviePlayerViewController> MoviePlayerViewController::create(std::string contentURL) {
  return std::shared_ptr<MoviePlayerViewController>(new MoviePlayerViewController(std::move(contentURL)));
}

std::string MoviePlayerViewController::path() const {
  return contentURL_.rfind(kFileScheme, 0) == 0 ? contentURL_.substr(std::string(kFileScheme).size()) : contentURL_;
}

bool MoviePlayerViewController::prepareToPlay() {
  // Either outcome is kept, so the file is read at most once and a failure is not tried again.
  if (movie_) return true;
  if (error_) return false;
  if (sourceType_ == SourceType::Streaming) {
    // Only files on the device are played here.
    error_ = Error{kErrorDomain, kErrorNotStreamable, "此视频无法播放", ""};
    return false;
  }
  std::string why;
  movie_ = MovieFile::read(path(), &why);
  if (!movie_) error_ = Error{kErrorDomain, kErrorUnreadable, "此视频无法播放", why};
  showState();
  return movie_.has_value();
}

double MoviePlayerViewController::currentPlaybackTime() const {
  double played = played_;
  // With 12 seconds played before, a run started at 100 and the clock at 103.5, this gives 15.5.
  // The cap below matters when the end timer fires late.
  if (state_ == PlaybackState::Playing) played += clockSeconds() - runStartedAt_;
  return std::min(played, duration());
}

void MoviePlayerViewController::play() {
  // An ended player stays ended, and a second play during a run must not reset its start or add
  // another timer.
  if (finished_ || state_ == PlaybackState::Playing) return;
  if (!prepareToPlay()) {
    // Told once the caller's turn is over, as the player reports its end.
    std::weak_ptr<MoviePlayerViewController> weak = weakSelf<MoviePlayerViewController>();
    // The weak pointer lets the player go away before its turn comes. If play fails twice, finish
    // ignores the second report.
    base::dispatch::async(base::dispatch::mainQueue(), [weak] {
      if (auto self = weak.lock()) self->finish(FinishReason::PlaybackError);
    });
    return;
  }
  state_ = PlaybackState::Playing;
  runStartedAt_ = clockSeconds();
  std::weak_ptr<MoviePlayerViewController> weak = weakSelf<MoviePlayerViewController>();
  // After a pause at 12 seconds of a 60 second movie, the new timer runs for 48.
  if (const double left = std::max(0.0, duration() - played_); left <= kLongestEnd)
    endTimer_ = base::dispatch::after(left, [weak] {
      if (auto self = weak.lock()) self->finish(FinishReason::PlaybackEnded);
    });
  showState();
}

void MoviePlayerViewController::pause() {
  if (state_ != PlaybackState::Playing) return;
  // Must come before the state changes, because currentPlaybackTime adds the current run only
  // while Playing.
  played_ = currentPlaybackTime();
  state_ = PlaybackState::Paused;
  if (endTimer_) endTimer_->invalidate();
  showState();
}

void MoviePlayerViewController::stop() { finish(FinishReason::UserExited); }

void MoviePlayerViewController::finish(FinishReason reason) {
  if (finished_) return;
  // Set before anything is called out, so that a stop from the callback or an observer returns at
  // once instead of ending the player twice.
  finished_ = true;
  if (endTimer_) endTimer_->invalidate();
  if (reason == FinishReason::PlaybackEnded) played_ = duration();
  state_ = PlaybackState::Stopped;
  showState();
  // Holds the player until this method returns, even if the callback or an observer drops the last
  // other reference.
  auto self = selfAs<MoviePlayerViewController>();
  if (onFinish_) onFinish_(reason);
  base::Value info = {{kReasonKey, static_cast<int>(reason)}};
  if (reason == FinishReason::PlaybackError && error_) info[kErrorKey] = error_->description;
  base::NotificationCenter::defaultCenter().post(kPlaybackDidFinishNotification, this, std::move(info));
  // A player that was not presented has nothing to close.
  if (presentingViewController()) dismissViewControllerAnimated(true);
}

void MoviePlayerViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(ui::Color::blackColor());
  const ui::Rect bounds = root->bounds();
  auto done = ui::Button::create(ui::Button::Type::Custom, {0, 20, 60, kBarHeight});
  done->setTitle(std::string(kDoneTitle));
  done->setTitleColor(ui::Color::whiteColor());
  done->addTarget(selfAs<MoviePlayerViewController>(), &MoviePlayerViewController::stop, ui::Control::TouchUpInside);
  root->addSubview(done);
  stateLabel_ = ui::Label::create({0, bounds.height() / 2 - 20, bounds.width(), 40});
  stateLabel_->setTextColor(ui::Color::whiteColor());
  stateLabel_->setTextAlignment(ui::TextAlignment::Center);
  root->addSubview(stateLabel_);
  // Catches up with whatever was prepared or started before the view loaded, when there was no
  // label to show it.
  showState();
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // The view can appear again after being covered; a paused or finished movie must not start over
  // then.
  if (shouldAutoplay_ && state_ == PlaybackState::Stopped && !finished_) play();
}

void MoviePlayerViewController::showState() {
  if (!stateLabel_) return;
  if (error_) {
    stateLabel_->setText(error_->description);
    return;
  }
  // A length the file states beyond an int's seconds is no length.
  const std::optional<int> seconds = base::checkedNumber<int>(duration() + 0.5);
  char length[32] = "";
  // 125 seconds read "2:05" and 3725 read "62:05", as hours are not split off. Without a usable
  // number the text stays empty.
  if (seconds) std::snprintf(length, sizeof length, "%d:%02d", *seconds / 60, *seconds % 60);
  const char* state = state_ == PlaybackState::Playing ? "▶ " : state_ == PlaybackState::Paused ? "❚❚ " : "";
  stateLabel_->setText(movie_ ? std::string(state) + length : std::string());
}

}  // namespace media
