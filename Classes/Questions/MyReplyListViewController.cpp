#include "Questions/MyReplyListViewController.h"

#include "Questions/QuestionsTexts.h"

namespace {

namespace texts = QuestionsTexts::MyReplyList;

}  // namespace

void MyReplyListViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(texts::kTitle);
}
