#pragma once
// Buttons that screens of several subsystems build alike: a titled button on a rounded
// colour, the 30 by 30 point picture button of a navigation bar, and that button as a bar
// item acting on touch-down.

#include <memory>
#include <string>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ScreenButtons {

// The title on a rounded `background`, white unless `titleColor` says otherwise.
std::shared_ptr<ui::Button> filledButton(const std::string& title, const ui::Rect& frame, const ui::Color& background,
                                         const ui::Color& titleColor = ui::Color::whiteColor());
// A 30 by 30 button of the navigation bar showing the picture `image`.
std::shared_ptr<ui::Button> barPictureButton(const char* image);

// The picture button as a bar item whose touch-down goes to `target`'s `action`.
template <typename T, typename M>
std::shared_ptr<ui::BarButtonItem> barButton(const char* image, const std::shared_ptr<T>& target, M action) {
  auto button = barPictureButton(image);
  button->addTarget(target, action, ui::Control::TouchDown);
  return ui::BarButtonItem::createWithCustomView(button);
}

}  // namespace ScreenButtons
