#pragma once
// The tabs of the drug reference and the examination handbook: a bar of title buttons over
// a horizontal pager with one table per tab.

#include <memory>
#include <span>
#include <vector>

#include "ui/Geometry.h"

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui

namespace HandbookTabs {

inline constexpr const char* kTitleColour = "#666666";
inline constexpr const char* kSelectedColour = "#0dc4cd";
inline constexpr double kTitleFont = 14;

// Buttons titled `titles`, side by side across `titleView` (each an equal share of its
// width, its full height), tagged 100, 200, ...; each with a 0.5-point wide, 28-point high
// #dddddd divider at its right edge, `dividerTop` from its top.
std::vector<std::shared_ptr<ui::Button>> addTitleButtons(ui::View& titleView, std::span<const char* const> titles,
                                                         double dividerTop);
// Deselects every button of `titleView` and selects `button`.
void select(ui::View& titleView, ui::Button& button);
// A pager of `pages` pages of `frame`'s width: paging, no bounce.
std::shared_ptr<ui::ScrollView> pager(const ui::Rect& frame, int pages);
// The page the pager rests on, from 1.
int restingPage(const ui::ScrollView& pager);

}  // namespace HandbookTabs
