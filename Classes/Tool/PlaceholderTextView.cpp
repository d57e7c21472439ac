/*
 * Builds the text view and adds the hint to its inspected line after the base class's part, only
 * while the hint is showing.
 */
#include "Tool/PlaceholderTextView.h"

#include "ui/InspectorLine.h"

std::shared_ptr<PlaceholderTextView> PlaceholderTextView::create(ui::Rect frame) {
  return std::make_shared<PlaceholderTextView>(frame);
}

PlaceholderTextView::PlaceholderTextView(ui::Rect frame) : ui::TextView(frame) {}

void PlaceholderTextView::inspect(ui::InspectorLine& line) const {
  ui::TextView::inspect(line);
  if (showsPlaceholder()) line.quotedValue("placeholder", placeholder_);
}
