/*
 * Runs the state machine shared by the refresh strips. Scrolling under a finger switches between
 * Idle and Pulling, and letting go while Pulling starts a refresh, as does beginRefreshing.
 * Starting takes extra inset through the subclass's holdInView and then runs the action;
 * endRefreshing gives the inset back. The holding flag pairs the two, so the inset is added and
 * removed once per refresh.
 */
#include "ui/RefreshView.h"

#include "base/Log.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

RefreshView::RefreshView(double height, std::string idle, std::string pulling, std::string refreshing,
                         std::string noMore)
    : View({0, 0, 0, height}),
      height_(height),
      titles_{std::move(idle), std::move(pulling), std::move(refreshing), std::move(noMore)} {
  label_ = Label::create({0, 0, 0, height});
  label_->setFont(Font::systemFont(13));
  label_->setTextColor(Color::rgb255(90, 90, 90));
  label_->setTextAlignment(TextAlignment::Center);
  label_->setText(titles_[0]);
}

RefreshView::~RefreshView() = default;

void RefreshView::setTitle(std::string title, State state) {
  titles_[static_cast<int>(state)] = std::move(title);
  // Sets the title of the current state again, so changing another state's title leaves the shown
  // text alone.
  label_->setText(titles_[static_cast<int>(state_)]);
}

const std::string& RefreshView::titleForState(State state) const { return titles_[static_cast<int>(state)]; }

void RefreshView::setState(State state) {
  state_ = state;
  label_->setText(titles_[static_cast<int>(state)]);
}

void RefreshView::attach(ScrollView& scrollView) {
  if (!label_->superview()) addSubview(label_);
  // Both this and shared_from_this below need the scroll view and the strip to be owned by
  // shared_ptr.
  scrollView_ = std::static_pointer_cast<ScrollView>(scrollView.weak_from_this().lock());
  // A short list still bounces, so it can be pulled.
  scrollView.setAlwaysBounceVertical(true);
  scrollView.insertSubview(std::static_pointer_cast<View>(shared_from_this()), 0);
  place(scrollView);
}

void RefreshView::detach(ScrollView& scrollView) {
  // The inset goes back while the scroll view is still at hand; the view would otherwise keep an
  // empty gap.
  if (holding_) holdInView(scrollView, false);
  holding_ = false;
  pendingBegin_ = false;
  setState(State::Idle);
  removeFromSuperview();
  scrollView_.reset();
}

void RefreshView::setHidden(bool hidden) {
  // Ending first releases the inset, so a hidden strip leaves no gap.
  if (hidden && state_ == State::Refreshing) endRefreshing();
  View::setHidden(hidden);
}

void RefreshView::start() {
  auto scroll = scrollView();
  if (!scroll) return;
  setState(State::Refreshing);
  ++starts_;
  if (!holding_) {
    holding_ = true;
    holdInView(*scroll, true);
  }
  // The action runs last because it may call endRefreshing at once, which needs the state and the
  // hold already set. The copy keeps the function alive if the action replaces it.
  if (auto action = action_) action();
}

void RefreshView::beginRefreshing() {
  if (state_ == State::Refreshing || isHidden()) return;
  if (!scrollView() || !window()) {
    // Remembered until didMoveToWindow tries again; an endRefreshing before then cancels it.
    pendingBegin_ = true;
    return;
  }
  pendingBegin_ = false;
  // The action may drop the last outside reference to this strip.
  auto keep = shared_from_this();
  start();
}

void RefreshView::endRefreshing() {
  pendingBegin_ = false;
  if (state_ != State::Refreshing) {
    if (state_ == State::Pulling) setState(State::Idle);
    return;
  }
  // The state changes before the inset does, since the subclasses' geometry subtracts the strip's
  // height only while refreshing.
  setState(State::Idle);
  auto scroll = scrollView();
  if (scroll && holding_) holdInView(*scroll, false);
  holding_ = false;
}

void RefreshView::didMoveToWindow() {
  if (pendingBegin_ && window()) beginRefreshing();
}

void RefreshView::scrollViewDidScroll(ScrollView& scrollView) {
  // Only a finger's drag can arm the strip; offsets changed by code or by coasting do not.
  if (!scrollView.isDragging() || isHidden()) return;
  if (state_ != State::Idle && state_ != State::Pulling) return;
  // Dragging back below the strip's height before letting go disarms it.
  setState(pulledDistance(scrollView) >= height_ ? State::Pulling : State::Idle);
}

void RefreshView::scrollViewDidEndDragging(ScrollView&) {
  if (state_ != State::Pulling) return;
  auto keep = shared_from_this();
  start();
}

bool RefreshView::pull() {
  auto scroll = scrollView();
  if (isHidden() || !scroll || !window() || state_ == State::Refreshing || state_ == State::NoMoreData) return false;
  auto keep = shared_from_this();
  const int before = starts_;
  // Aims 10 points past the threshold: a 54-point strip not yet pulled needs 64, one already
  // pulled 20 needs 44.
  double distance = height_ - pulledDistance(*scroll) + 10;
  scroll->drag(dragFor(distance), false);
  // The count is compared, not the state, as an action that finishes at once has already returned
  // the strip to Idle.
  return starts_ != before;
}

void RefreshView::inspect(InspectorLine& line) const {
  if (state_ == State::Refreshing) line.state("refreshing");
  if (state_ == State::NoMoreData) line.state("no-more-data");
}

}  // namespace ui
