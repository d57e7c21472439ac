/*
 * Keeps the title in one place by overriding the title rectangle, ignoring the content rectangle
 * passed in, so a frame narrower than 85 points does not narrow the title's area.
 */
#include "Tool/PraiseButton.h"

#include "ui/Label.h"

namespace {
constexpr double kTitleTop = 10;
constexpr double kTitleWidth = 85;
constexpr double kTitleHeight = 16;
}  // namespace

std::shared_ptr<PraiseButton> PraiseButton::create(ui::Rect frame) { return std::make_shared<PraiseButton>(frame); }

PraiseButton::PraiseButton(ui::Rect frame) : ui::Button(Type::Custom, frame) {
  titleLabel()->setFont(ui::Font::systemFont(14));
}

ui::Rect PraiseButton::titleRectForContentRect(const ui::Rect&) const {
  return {0, kTitleTop, kTitleWidth, kTitleHeight};
}
