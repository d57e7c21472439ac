#include "ui/Animator.h"

#include <algorithm>

#include "base/Activity.h"
#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/View.h"

namespace ui {

struct Animator::Animation {
  std::vector<std::weak_ptr<View>> views;
  std::function<void(bool)> completion;
  std::shared_ptr<void> busy;
  bool counted = false;
  bool allowsInteraction = false;

  // Lets the views take touches again; idempotent.
  void release() {
    for (auto& weak : views)
      if (auto view = weak.lock()) --view->animations_;
    views.clear();
    busy.reset();
    if (counted) --Animator::shared().running_;
    counted = false;
  }
  // Also reached when a test resets the run loop and drops the timer unfired.
  ~Animation() { release(); }
};

Animator& Animator::shared() {
  static Animator animator;
  return animator;
}

void Animator::animate(double duration, double delay, const std::function<void()>& changes,
                       std::function<void(bool finished)> completion, bool allowsInteraction) {
  auto animation = std::make_shared<Animation>();
  animation->completion = std::move(completion);
  animation->allowsInteraction = allowsInteraction;
  building_.push_back(animation);
  if (changes) changes();
  building_.pop_back();

  if (!allowsInteraction) animation->busy = base::activity::begin(base::activity::Kind::Clock);
  animation->counted = true;
  ++running_;
  double total = std::max(0.0, duration) + std::max(0.0, delay);
  base::RunLoop::main().scheduleTimer(base::seconds(total), false, [animation] {
    auto done = std::move(animation->completion);
    // The views take touches again before the completion runs, as on the phone.
    animation->release();
    if (done) done(true);
  });
}

void Animator::noteChange(View& view) {
  if (building_.empty()) return;
  auto& animation = building_.back();
  if (animation->allowsInteraction) return;
  auto self = view.weak_from_this();
  if (self.expired()) return;  // a view being built in place, not yet owned
  for (const auto& weak : animation->views)
    if (!weak.owner_before(self) && !self.owner_before(weak)) return;
  animation->views.push_back(self);
  ++view.animations_;
}

}  // namespace ui
