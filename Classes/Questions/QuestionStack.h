#pragma once
// How the question area's screens leave for the ones beneath them: the home counts the
// doctor's rejected replies again when a screen above it closes, and a question reported or
// moved takes the doctor back past the question's detail.

#include <memory>

namespace ui {
class ViewController;
}

namespace QuestionStack {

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

}  // namespace QuestionStack
