#pragma once
// The text-only overlays of the points pages: a message over `view` with margin 10, shifted
// `yOffset` from the centre, gone and removed after `seconds`.

#include <memory>
#include <string>

namespace ui {
class View;
}

namespace PointsHud {

void showText(const std::shared_ptr<ui::View>& view, const std::string& text, double yOffset, double seconds);

}  // namespace PointsHud
