#pragma once
// A tap anywhere on a screen closes the keyboard: the tap is listened for only while the
// keyboard is up, so it never steals touches from the screen otherwise.

namespace ui {
class ViewController;
}

namespace UIViewControllerDismissKeyboard {

// Adds the tap to the screen's view when the keyboard will show and takes it away when it
// will hide. The observers hold the screen weakly; each call adds another pair.
void setupForDismissKeyboard(ui::ViewController& controller);
// The tap's action: the screen's view ends editing, forcing the first responder to resign.
void tapAnywhereToDismissKeyboard(ui::ViewController& controller);

}  // namespace UIViewControllerDismissKeyboard
