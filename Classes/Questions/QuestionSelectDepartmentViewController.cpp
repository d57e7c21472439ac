#include "Questions/QuestionSelectDepartmentViewController.h"

#include "Questions/QuestionsTexts.h"

void QuestionSelectDepartmentViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(QuestionsTexts::SelectDepartment::kTitle);
}
