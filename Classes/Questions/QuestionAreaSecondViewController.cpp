#include "Questions/QuestionAreaSecondViewController.h"

#include "Questions/QuestionsTexts.h"

void QuestionAreaSecondViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(QuestionsTexts::Settings::kTitle);
}
