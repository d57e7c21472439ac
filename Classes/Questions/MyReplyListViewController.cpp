#include "Questions/MyReplyListViewController.h"

void MyReplyListViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
