#pragma once
// What the question area's screens do alike with a reply: the message alert, which shows
// nothing for a refusal without words, and leaving a screen only while it is still the one
// on top, so a reply that comes after the doctor moved on moves nothing.

#include <memory>
#include <string>
#include <utility>

#include "Tool/ApiAnswer.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {
class Button;
class ViewController;
}

namespace QuestionScreens {

// "提示" with the text and "确定"; nothing for an empty text.
void showMessage(const std::string& text);
// What an answer that was not accepted tells the doctor: the refusal's words (none when
// it has none), or the network alert while no other alert stands. False, and nothing
// shown, for an accepted answer.
bool showNotAcceptedAnswer(bool failed, bool refused, const std::string& text);
template <typename T>
bool showNotAccepted(const ApiAnswer<T>& answer) {
  return showNotAcceptedAnswer(answer.isFailed(), answer.isRefused(), answer.text());
}
// A button of the question area's pages: the title on a rounded `background`, white unless
// `titleColor` says otherwise.
std::shared_ptr<ui::Button> filledButton(const std::string& title, const ui::Rect& frame, const ui::Color& background,
                                         const ui::Color& titleColor = ui::Color::whiteColor());
// A 30 by 30 button of the navigation bar showing the picture `image`.
std::shared_ptr<ui::Button> barPictureButton(const char* image);
// Pops `screen`, animated, when it is the top of its navigation stack; whether it did.
bool popIfOnTop(ui::ViewController& screen);
// The screen just beneath `screen` in its navigation stack; null when it stands in none or at the root.
std::shared_ptr<ui::ViewController> screenBeneath(const ui::ViewController& screen);
// When the screen beneath `screen` is the question area's home, it counts the doctor's
// rejected replies again (the doctor's replies do on their way back to it).
void recountRejectedOnHomeBeneath(const ui::ViewController& screen);
// After a question was reported or moved from a screen that `opener` (the question's
// detail) opened: pops, animated, to the screen beneath `opener`, or to `opener` when it is
// the root, but only while both still stand in `screen`'s stack with `opener` below it, so
// a reply that comes after the doctor moved on pops nothing. Posts "reload" when the screen
// landed on shows question lists by columns (the home, the doctor's replies). The screen
// landed on, or null.
std::shared_ptr<ui::ViewController> leaveForOpenersParent(ui::ViewController& screen,
                                                          const std::shared_ptr<ui::ViewController>& opener);

}  // namespace QuestionScreens
