#pragma once
// The system tab bar's own buttons, which the application's custom bar stands in for: a tab
// root that comes on screen takes away any the system has put back, so only the custom bar
// is to be seen.

namespace ui {
class TabBar;
}

namespace TabBarControls {

// Removes every control among the bar's subviews.
void removeSystemButtons(ui::TabBar& bar);

}  // namespace TabBarControls
