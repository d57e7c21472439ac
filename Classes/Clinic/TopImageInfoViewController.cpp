#include "Clinic/TopImageInfoViewController.h"

void TopImageInfoViewController::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  setTitle(model_.title);
  loadPage(model_.htmlUrl);
}
