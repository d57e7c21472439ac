#pragma once
// What the pull-to-refresh header and the load-more footer share: a strip at one edge of a
// scroll view's content that the user drags into view to start a load. It runs its action
// once per start (a drag past it, or beginRefreshing from code) and keeps itself in view,
// by a content inset, until endRefreshing. States: idle, pulling (dragged far enough:
// letting go starts), refreshing and, for the footer, no more data. A hidden strip never
// starts.

#include <functional>
#include <memory>
#include <string>

#include "ui/PullRefresh.h"
#include "ui/View.h"

namespace ui {

class Label;
class ScrollView;

class RefreshView : public View, public PullRefresh {
 public:
  enum class State { Idle, Pulling, Refreshing, NoMoreData };

  ~RefreshView() override;

  State state() const { return state_; }
  bool isRefreshing() const { return state_ == State::Refreshing; }
  // Starts refreshing and runs the action once; waits until the strip is in a window.
  void beginRefreshing();
  // Back to idle (from no more data too); nothing when not refreshing.
  void endRefreshing();

  // The action run when refreshing starts. A target is held weakly.
  void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
  template <typename T>
  void setRefreshingTarget(const std::shared_ptr<T>& target, void (T::*method)()) {
    std::weak_ptr<T> weak = target;
    action_ = [weak, method] {
      if (auto strong = weak.lock()) ((*strong).*method)();
    };
  }

  std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }
  std::shared_ptr<Label> stateLabel() const { return label_; }
  void setTitle(std::string title, State state);
  const std::string& titleForState(State state) const;
  void setHidden(bool hidden) override;

  // Drags the scroll view past the strip as a finger would. False when hidden, refreshing,
  // out of more data or not on screen.
  bool pull() override;
  PullRefresh* pullRefresh() override { return this; }
  void inspect(InspectorLine& line) const override;

 protected:
  friend class ScrollView;
  RefreshView(double height, std::string idle, std::string pulling, std::string refreshing, std::string noMore);

  void attach(ScrollView& scrollView);
  void detach(ScrollView& scrollView);
  // Where the strip stands in the content; follows the content size, insets and width.
  virtual void place(ScrollView& scrollView) = 0;
  // How far past its edge the content is dragged now (positive: into the strip).
  virtual double pulledDistance(const ScrollView& scrollView) const = 0;
  // Moves the scroll view's inset to keep the strip in view (`on`) or to let it go.
  virtual void holdInView(ScrollView& scrollView, bool on) = 0;
  // The finger movement (window directions) that drags `distance` past the strip.
  virtual Point dragFor(double distance) const = 0;
  void scrollViewDidScroll(ScrollView& scrollView);
  void scrollViewDidEndDragging(ScrollView& scrollView);
  void didMoveToWindow() override;
  void setState(State state);

 private:
  void start();

  double height_;
  State state_ = State::Idle;
  std::string titles_[4];
  std::shared_ptr<Label> label_;
  std::function<void()> action_;
  std::weak_ptr<ScrollView> scrollView_;
  bool pendingBegin_ = false;
  bool holding_ = false;
  // Refreshes started so far: a pull that started one succeeded even when its action ended
  // it at once (a list read from memory).
  int starts_ = 0;
};

}  // namespace ui
