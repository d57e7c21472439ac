#include "News/ConsultShareController.h"

void ConsultShareController::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  setTitle(kTitle);
  loadPage(url_);
}
