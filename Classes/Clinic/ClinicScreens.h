#pragma once
// What the clinic's pages share about leaving: the status pages go back to the screen just
// above the root of their stack (My clinic, or the application the services tab opened).

#include "Tool/ApiAnswer.h"
#include "Tool/ScreenMessage.h"

namespace ui {
class ViewController;
}

namespace ClinicScreens {

// Pops back to the screen at position 1 of `screen`'s stack; when that is `screen` itself,
// or the stack has nothing there, pops `screen` alone.
void popToSecond(ui::ViewController& screen);

// What an answer that was not accepted tells the user: a refusal's message (nothing for a
// refusal without one) or the network alert. False, and nothing shown, for an accepted answer.
template <typename T>
bool showNotAccepted(const ApiAnswer<T>& answer) {
  if (answer.isRefused() && answer.text().empty()) return true;
  return ScreenMessage::showNotAccepted(answer);
}

}  // namespace ClinicScreens
