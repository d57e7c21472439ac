/*
 * Loads the address given through setUrl when the view loads, so setUrl must come before that.
 */
#include "Contacts/QRCodeResultHtmlViewController.h"

#include "ui/NavigationController.h"

void QRCodeResultHtmlViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  loadPage(url_);
}

void QRCodeResultHtmlViewController::comeBack() {
  if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}
