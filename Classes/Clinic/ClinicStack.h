#pragma once
// What the clinic's pages share about leaving: the status pages go back to the screen just
// above the root of their stack (My clinic, or the application the services tab opened).

namespace ui {
class ViewController;
}

namespace ClinicStack {

// Pops back to the screen at position 1 of `screen`'s stack; when that is `screen` itself,
// or the stack has nothing there, pops `screen` alone.
void popToSecond(ui::ViewController& screen);

}  // namespace ClinicStack
