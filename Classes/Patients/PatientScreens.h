#pragma once
// What the patients' screens share: the 30 by 30 point picture button of their navigation
// bars, which acts on touch-down, and leaving a screen once its work is done.

#include <memory>

#include "Tool/ApiAnswer.h"
#include "Tool/ScreenMessage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"

namespace PatientScreens {

template <typename T, typename M>
std::shared_ptr<ui::BarButtonItem> barButton(const char* image, const std::shared_ptr<T>& target, M action) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, 30, 30});
  button->setBackgroundImage(ui::Image::named(image));
  button->addTarget(target, action, ui::Control::TouchDown);
  return ui::BarButtonItem::createWithCustomView(button);
}

// Pops `screen`, animated, when it still stands on top of its navigation.
inline void popIfOnTop(ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (navigation && navigation->topViewController().get() == &screen) navigation->popViewControllerAnimated(true);
}

// The end of a write that adds to a record: a refusal or failure shown the common way, or
// "添加成功" and the screen left.
template <typename T>
void showAdded(ui::ViewController& screen, const ApiAnswer<T>& answer, const char* added) {
  if (ScreenMessage::showNotAccepted(answer)) return;
  ScreenMessage::showMessage(added);
  popIfOnTop(screen);
}

}  // namespace PatientScreens
