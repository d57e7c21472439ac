/*
 * Keeps a bar's progress as a fraction and derives the filled rectangle and the inspector's values
 * from it.
 */
#include "ui/ProgressView.h"

#include <algorithm>

#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<ProgressView> ProgressView::create(Style style, Rect frame) {
  return std::make_shared<ProgressView>(style, frame);
}

ProgressView::ProgressView(Style style, Rect frame) : View(frame), style_(style) {}

void ProgressView::setProgress(double progress, bool) { progress_ = std::clamp(progress, 0.0, 1.0); }

Rect ProgressView::progressRect() const {
  const Rect whole = bounds();
  return {whole.x(), whole.y(), whole.width() * progress_, whole.height()};
}

void ProgressView::inspect(InspectorLine& line) const {
  line.value("progress", formatNumber(progress_));
  if (trackImage_) line.image("track", trackImage_);
  if (progressImage_) line.image("bar", progressImage_);
}

}  // namespace ui
