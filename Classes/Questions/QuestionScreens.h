#pragma once
// What the question area's screens do alike with a reply: the message alert, which shows
// nothing for a refusal without words, and leaving a screen only while it is still the one
// on top, so a reply that comes after the doctor moved on moves nothing.

#include <memory>
#include <string>
#include <utility>

#include "Tool/ApiAnswer.h"

namespace ui {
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
// Pops `screen`, animated, when it is the top of its navigation stack; whether it did.
bool popIfOnTop(ui::ViewController& screen);

}  // namespace QuestionScreens
