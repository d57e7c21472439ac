#include "News/CommentController.h"

#include "News/NewsTexts.h"

void CommentController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(NewsTexts::Comments::kTitle);
}

void CommentController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  if (backResumeBlock_) backResumeBlock_(commentNums_);
}
