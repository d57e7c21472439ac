#pragma once
// Layout faults the console warns of after every screen, read from the key window's view
// tree as a user would see it: a separator line drawn through a text, and a text or button
// shown where no one can ever see it.

#include <memory>
#include <optional>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class View;

namespace automation {

// Where the text of a label or button is drawn, in the view's own coordinates: a label's
// lines placed by its alignment, centred on its height; a button's title placed the same way
// by its title label, within the rectangle the button lays that label out in. None for a
// view that shows no text.
std::optional<Rect> drawnTextRect(const View& view);

struct LineThroughText {
  std::shared_ptr<View> line;
  std::shared_ptr<View> text;  // the label or button whose drawn text the line crosses
};
// The lines (views at most 1 point high or wide, with a background colour) that cross the
// drawn text of a label or button in the same row (table or collection cell) or, outside
// rows, in the view that holds the line. Frontmost line first.
std::vector<LineThroughText> linesThroughText();

// The labels and buttons shown (neither they nor a view holding them hidden or
// transparent, and something to show) that lie wholly outside what their nearest scroll
// view can show at any offset its content allows, or, outside scroll views, wholly outside
// the window; a scroll view is judged the same way in turn. A row scrolled away lies
// within its list's content and is in sight; so is a pull-to-refresh view waiting beyond
// the content's edge, a picker's row above or below its wheel, a bar or panel (and what it
// holds) waiting just beyond an edge of the window to slide in, and what the screen's content
// holds while an open drawer has slid it partly beyond the window. Frontmost first.
std::vector<std::shared_ptr<View>> outOfSight();

}  // namespace automation
}  // namespace ui
