#include "Questions/FindViewController.h"

#include "Questions/QuestionsTexts.h"

void FindViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(QuestionsTexts::Find::kTitle);
}
