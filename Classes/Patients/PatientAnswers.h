#pragma once
// How the patients' screens end a write that adds to a record.

#include "Tool/ApiAnswer.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "ui/ViewController.h"

namespace PatientAnswers {

// A refusal or failure shown the common way, or `added` ("添加成功") and the screen left.
template <typename T>
void showAdded(ui::ViewController& screen, const ApiAnswer<T>& answer, const char* added) {
  if (ScreenMessage::showNotAccepted(answer)) return;
  ScreenMessage::showMessage(added);
  ScreenStack::popIfOnTop(screen);
}

}  // namespace PatientAnswers
