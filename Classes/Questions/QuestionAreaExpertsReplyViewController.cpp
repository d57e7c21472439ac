#include "Questions/QuestionAreaExpertsReplyViewController.h"

#include "Questions/QuestionsTexts.h"

void QuestionAreaExpertsReplyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(QuestionsTexts::MyReplyList::kTitle);
}
