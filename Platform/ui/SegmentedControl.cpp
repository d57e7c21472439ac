/*
 * Holds an ordered list of segments and the index of the selected one, which is kNoSegment or a
 * valid position. Inserting and removing move that index so that it stays with its segment. A
 * touch is turned into a segment by its share of the width, and the selection is set before the
 * action is sent. Getters and setters given an index out of range return an empty value or change
 * nothing.
 */
#include "ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"
#include "ui/InspectorLine.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<SegmentedControl> SegmentedControl::create(std::vector<std::string> titles, Rect frame) {
  auto control = std::make_shared<SegmentedControl>(frame);
  for (auto& title : titles) control->insertSegment(title, control->numberOfSegments());
  return control;
}

SegmentedControl::SegmentedControl(Rect frame) : Control(frame) {}

void SegmentedControl::insertSegment(const std::string& title, int index) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{title, nullptr, true});
  // With segment 1 selected, inserting at 1 or before moves the selection to 2. kNoSegment is
  // below every index, so it stays.
  if (selected_ >= index) ++selected_;
}

void SegmentedControl::insertSegment(std::shared_ptr<const Image> image, int index) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{"", std::move(image), true});
  if (selected_ >= index) ++selected_;
}

void SegmentedControl::removeSegment(int index) {
  if (!valid(index)) return;
  segments_.erase(segments_.begin() + index);
  // Removing the selected segment selects none, not a neighbour; removing an earlier one shifts
  // the index down, from 2 to 1.
  if (selected_ == index) {
    selected_ = kNoSegment;
  } else if (selected_ > index) {
    --selected_;
  }
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
}

std::string SegmentedControl::titleForSegment(int index) const { return valid(index) ? segments_[index].title : ""; }

void SegmentedControl::setTitle(const std::string& title, int index) {
  if (valid(index)) segments_[index].title = title;
}

std::shared_ptr<const Image> SegmentedControl::imageForSegment(int index) const {
  return valid(index) ? segments_[index].image : nullptr;
}

void SegmentedControl::setImage(std::shared_ptr<const Image> image, int index) {
  if (valid(index)) segments_[index].image = std::move(image);
}

bool SegmentedControl::isEnabledForSegment(int index) const { return valid(index) && segments_[index].enabled; }

void SegmentedControl::setEnabled(bool enabled, int index) {
  if (valid(index)) segments_[index].enabled = enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index) { selected_ = valid(index) ? index : kNoSegment; }

void SegmentedControl::touchesBegan(const Touch& touch) {
  Control::touchesBegan(touch);
  // An empty control or one without width would make the division below meaningless.
  if (!isEnabled() || segments_.empty() || bounds().width() <= 0) return;
  Point p = touch.locationIn(this);
  // At width 300 with three segments, x 250 gives 2.5 and so segment 2. Rounding down turns a
  // point just left of the control into -1, which valid() refuses, where a plain cast would give
  // 0.
  int index = static_cast<int>(std::floor(p.x / (bounds().width() / numberOfSegments())));
  if (!valid(index) || !segments_[index].enabled) return;
  if (!momentary_ && index == selected_) return;
  // A momentary control shows the touched segment only while its action runs.
  selected_ = index;
  sendActionsForControlEvents(ValueChanged);
  if (momentary_) selected_ = kNoSegment;
}

void SegmentedControl::inspect(InspectorLine& line) const {
  std::string list = "[";
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (i) list += "|";
    const auto& segment = segments_[i];
    std::string shown = segment.title;
    if (shown.empty() && segment.image) shown = segment.image->name();
    // The star marks the selected segment, as in [One|*Two].
    list += (static_cast<int>(i) == selected_ ? "*" : "") + shown;
  }
  line.value("segments", list + "]");
  Control::inspect(line);
}

}  // namespace ui
