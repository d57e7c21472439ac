/*
 * Builds the buttons and the dot that the header's templates wire to a target and wrap in a bar
 * item; no target is added here. Whether a button gets the dot is settled when it is made, so a
 * later change of the user default does not reach an existing button.
 */
#include "Tool/UIBarButtonItemZV.h"

#include "Tool/BadgeValueButton.h"
#include "Tool/ToolKeys.h"
#include "Tool/UIImageZV.h"
#include "base/UserDefaults.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace UIBarButtonItemZV::detail {

std::shared_ptr<ui::Button> pictureButton(const std::string& norImage, const std::string& higImage) {
  auto button = ui::Button::create();
  button->setBackgroundImage(UIImageZV::imageWithName(norImage), ui::Control::Normal);
  button->setBackgroundImage(UIImageZV::imageWithName(higImage), ui::Control::Highlighted);
  // The normal background must be set before this line, because the frame takes its size from the
  // picture the new button currently shows.
  button->setFrame({{0, 0}, button->currentBackgroundImage()->size()});
  return button;
}

void addSignInDot(const std::shared_ptr<ui::Button>& button) {
  if (!base::UserDefaults::standard().boolForKey(ToolKeys::kSignIn)) return;
  auto dot = BadgeValueButton::create();
  dot->setBadgeValue(std::string());
  dot->badgeValueWithView(button, 6);
  auto frame = dot->frame();
  // Only the origin is replaced, so the dot keeps the size it has by now.
  frame.origin = {20, 0};
  dot->setFrame(frame);
}

std::shared_ptr<ui::Button> titleButton(int direction, const std::string& normalTitle, const ui::Color& normalColor,
                                        const ui::Color& selectedColor) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, 72, 44});
  button->setTitle(normalTitle, ui::Control::Normal);
  button->setTitleColor(normalColor, ui::Control::Normal);
  button->setTitleColor(selectedColor, ui::Control::Selected);
  button->titleLabel()->setFont(ui::Font::systemFont(16));
  // Any other direction leaves the button's own alignment as it is.
  if (direction == 0)
    button->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
  else if (direction == 1)
    button->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Right);
  return button;
}

}  // namespace UIBarButtonItemZV::detail
