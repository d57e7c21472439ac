#include "ui/ListViewParts.h"

#include "ui/Control.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

namespace {
struct TapGate : GestureRecognizerDelegate {
  const View* list = nullptr;
  ListTap::KeepsTouches keepsTouches;
  bool shouldReceiveTouch(GestureRecognizer&, const Touch& touch) override {
    for (auto v = touch.view.lock(); v && v.get() != list; v = v->superview())
      if (dynamic_cast<Control*>(v.get()) || (keepsTouches && keepsTouches(*v))) return false;
    return true;
  }
  // Selecting a row is the list's own touch handling, not a gesture: it fails no recogniser
  // of the views around it (a tap that puts the keyboard away sees the same touch), and only
  // one that has already taken the touch from the views (a long press held on the row) keeps
  // the row from being picked. Of two lists, one inside the other, the nearer one picks.
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer& other) override {
    if (dynamic_cast<TapGate*>(other.delegate().get())) return false;
    const auto state = other.state();
    const bool recognised = state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed ||
                            state == GestureRecognizer::State::Ended;
    return !(recognised && other.cancelsTouchesInView());
  }
};
}  // namespace

ListTap::ListTap() = default;
ListTap::~ListTap() = default;

void ListTap::install(View& list, Tapped tapped, KeepsTouches keepsTouches) {
  if (tap_) return;
  tap_ = TapGestureRecognizer::create();
  tap_->setCancelsTouchesInView(false);
  auto gate = std::make_shared<TapGate>();
  gate->list = &list;
  gate->keepsTouches = std::move(keepsTouches);
  gate_ = gate;
  tap_->setDelegate(gate_);
  std::weak_ptr<View> weak = list.weak_from_this();
  tap_->addAction([weak, tapped = std::move(tapped)](GestureRecognizer& recognizer) {
    if (auto shown = weak.lock()) tapped(*shown, recognizer.locationInView(shown.get()));
  });
  list.addGestureRecognizer(tap_);
}

void ListBatch::begin() {
  if (depth_++ == 0) pending_ = std::make_unique<ListUpdate>();
}

std::unique_ptr<ListUpdate> ListBatch::end() {
  if (depth_ == 0 || --depth_ > 0) return nullptr;
  return std::move(pending_);
}

void ListBatch::record(const std::function<void(ListUpdate&)>& change,
                       const std::function<void(ListUpdate&)>& applyAlone) {
  if (depth_ > 0) {
    change(*pending_);
    return;
  }
  ListUpdate update;
  change(update);
  applyAlone(update);
}

}  // namespace ui
