/*
 * Shows the string given through setResult in a read-only text view; the string is copied in once,
 * in viewDidLoad, so it must be set before then.
 */
#include "Contacts/QRCodeResultTextViewController.h"

#include "Contacts/ContactsTexts.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"

void QRCodeResultTextViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ContactsTexts::QRCode::kResultTitle);
  view()->setBackgroundColor(ui::Color::whiteColor());
  textView_ = ui::TextView::create(view()->bounds());
  textView_->setEditable(false);
  textView_->setText(result_);
  view()->addSubview(textView_);
}

void QRCodeResultTextViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The check covers a layout pass that comes before viewDidLoad has made the text view.
  if (textView_) textView_->setFrame(view()->bounds());
}

void QRCodeResultTextViewController::comeBack() {
  if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}
