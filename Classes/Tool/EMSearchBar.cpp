/*
 * Restyles the stock search bar once on construction and places its field again on every layout
 * pass.
 */
#include "Tool/EMSearchBar.h"

#include "ui/Button.h"
#include "ui/TextField.h"

namespace {
constexpr double kFieldInset = 8;
constexpr double kFieldRadius = 6;
}  // namespace

std::shared_ptr<EMSearchBar> EMSearchBar::create(ui::Rect frame) { return std::make_shared<EMSearchBar>(frame); }

EMSearchBar::EMSearchBar(ui::Rect frame) : ui::SearchBar(frame) {
  setBackgroundColor(std::nullopt);
  auto field = searchField();
  field->setBorderStyle(ui::TextField::BorderStyle::None);
  field->setCornerRadius(kFieldRadius);
  field->setClipsToBounds(true);
  field->setBackgroundColor(ui::Color::whiteColor());
}

void EMSearchBar::setCancelButtonTitle(const std::string& title) { cancelButton()->setTitle(title); }

void EMSearchBar::layoutSubviews() {
  // The base layout goes first, so that the frame set below is the one that stays.
  ui::SearchBar::layoutSubviews();
  const ui::Rect b = bounds();
  // A visible cancel button takes the place of the right inset: without it, a 320 by 44 bar gives
  // a field of 304 by 28.
  const double right = showsCancelButton() ? kCancelButtonWidth : kFieldInset;
  searchField()->setFrame(
      {kFieldInset, kFieldInset, std::max(0.0, b.width() - kFieldInset - right), std::max(0.0, b.height() - 2 * kFieldInset)});
}
