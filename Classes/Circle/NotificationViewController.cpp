#include "Circle/NotificationViewController.h"

#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"

void NotificationViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(number_ == CircleKeys::kAnonymousNotices ? CircleTexts::kAnonymousNoticesTitle
                                                    : CircleTexts::kRealNameNoticesTitle);
}
