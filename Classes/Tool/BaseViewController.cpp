/*
 * Clears the extended layout edges after the base class has handled loading.
 */
#include "Tool/BaseViewController.h"

void BaseViewController::viewDidLoad() {
  AllocDeallocViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
}
