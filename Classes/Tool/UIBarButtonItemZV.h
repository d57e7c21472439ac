#pragma once
// Navigation-bar buttons made from pictures or texts, the touch going to a screen's method.

#include <memory>
#include <string>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Color.h"

namespace UIBarButtonItemZV {

namespace detail {
// A button with the pictures as its normal and highlighted backgrounds, sized to the normal one.
std::shared_ptr<ui::Button> pictureButton(const std::string& norImage, const std::string& higImage);
// The sign-in dot pinned to the button while the user default "signIn" is YES.
void addSignInDot(const std::shared_ptr<ui::Button>& button);
// A 72 by 44 button with the normal title; direction 0 aligns it left, 1 right.
std::shared_ptr<ui::Button> titleButton(int direction, const std::string& normalTitle, const ui::Color& normalColor,
                                        const ui::Color& selectedColor);
}  // namespace detail

// The button of itemWithNorImage, for a screen that keeps it to enable and disable it and
// wraps it in its bar item itself.
template <typename T, typename M>
std::shared_ptr<ui::Button> buttonWithNorImage(const std::string& norImage, const std::string& higImage,
                                               const std::shared_ptr<T>& targe, M action) {
  auto button = detail::pictureButton(norImage, higImage);
  button->addTarget(targe, action, ui::Control::TouchUpInside);
  return button;
}

template <typename T, typename M>
std::shared_ptr<ui::BarButtonItem> itemWithNorImage(const std::string& norImage, const std::string& higImage,
                                                    const std::shared_ptr<T>& targe, M action) {
  return ui::BarButtonItem::createWithCustomView(buttonWithNorImage(norImage, higImage, targe, action));
}

// The same with the sign-in dot; the flag does not matter, only the user default does.
template <typename T, typename M>
std::shared_ptr<ui::BarButtonItem> itemWithNorImage(const std::string& norImage, const std::string& higImage,
                                                    const std::shared_ptr<T>& targe, M action, bool /*withNew*/) {
  auto button = buttonWithNorImage(norImage, higImage, targe, action);
  detail::addSignInDot(button);
  return ui::BarButtonItem::createWithCustomView(button);
}

// The selected title is not applied: callers that switch the text set it on the button.
template <typename T, typename M>
std::shared_ptr<ui::BarButtonItem> itemWithDrection(int direction, const std::string& normalTitle,
                                                    const std::string& /*selectedTitle*/, const ui::Color& normalColor,
                                                    const ui::Color& selectedColor, const std::shared_ptr<T>& targe,
                                                    M action) {
  auto button = detail::titleButton(direction, normalTitle, normalColor, selectedColor);
  button->addTarget(targe, action, ui::Control::TouchUpInside);
  return ui::BarButtonItem::createWithCustomView(button);
}

}  // namespace UIBarButtonItemZV
