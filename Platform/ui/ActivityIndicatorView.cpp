/*
 * Keeps the wheel's visibility in step with its animation: starting shows it, and stopping hides
 * it if hidesWhenStopped_ is set.
 */
#include "ui/ActivityIndicatorView.h"

#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(Style style) {
  return std::make_shared<ActivityIndicatorView>(style);
}

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
  Size size = sizeThatFits({});
  setFrame({{0, 0}, size});
  // A new wheel is stopped and hidesWhenStopped_ defaults to true, so it has to begin hidden.
  setHidden(true);
  setUserInteractionEnabled(false);
}

void ActivityIndicatorView::setStyle(Style style) { style_ = style; }

Size ActivityIndicatorView::sizeThatFits(Size) const {
  return style_ == Style::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While the wheel turns, the choice is just stored and stopAnimating() applies it; passing false
  // while stopped shows the still wheel.
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::inspect(InspectorLine& line) const {
  if (animating_) line.state("animating");
}

}  // namespace ui
