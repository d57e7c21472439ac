/*
 * Builds custom-type buttons with their look already set; neither function gives the button an
 * action or adds it to a view, so both are left to the caller.
 */
#include "Tool/ScreenButtons.h"

#include "ui/Image.h"

namespace ScreenButtons {

std::shared_ptr<ui::Button> filledButton(const std::string& title, const ui::Rect& frame, const ui::Color& background,
                                         const ui::Color& titleColor) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setTitle(title);
  button->setTitleColor(titleColor);
  button->setBackgroundColor(background);
  // A fixed radius, not one scaled to the frame: buttons of different heights get the same
  // corners.
  button->setCornerRadius(5);
  return button;
}

std::shared_ptr<ui::Button> barPictureButton(const char* image) {
  constexpr double kSide = 30;
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, kSide, kSide});
  button->setBackgroundImage(ui::Image::named(image));
  return button;
}

}  // namespace ScreenButtons
