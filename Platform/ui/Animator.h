#pragma once
// Runs the animations of View::animate on the run-loop clock: collects the views that the
// changes touch, keeps them from taking touches while the animation is in flight and runs
// the completion when it ends. Holds views only weakly.

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;

class Animator {
 public:
  static Animator& shared();

  // `allowsInteraction`: the views keep taking touches and the application is not kept busy.
  void animate(double duration, double delay, const std::function<void()>& changes,
               std::function<void(bool finished)> completion, bool allowsInteraction = false);
  // Called by a view whose animatable property changed; joins the innermost animation being set up.
  void noteChange(View& view);
  // Animations scheduled and not yet finished.
  std::size_t runningCount() const { return running_; }

 private:
  struct Animation;
  Animator() = default;

  std::vector<std::shared_ptr<Animation>> building_;  // nested animate() calls being set up
  std::size_t running_ = 0;
};

}  // namespace ui
