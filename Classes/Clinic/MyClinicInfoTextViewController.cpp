/*
 * Shows a stored text in one label, inset 15 points on each side. The text is read once while the
 * view loads, so setTextInfo has to come before that.
 */
#include "Clinic/MyClinicInfoTextViewController.h"

#include "ui/AttributedString.h"
#include "ui/Label.h"

namespace {

constexpr double kMargin = 15;

}  // namespace

void MyClinicInfoTextViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  const double width = view()->bounds().width() - 2 * kMargin;
  infoLabel_ = ui::Label::create({kMargin, kMargin, width, view()->bounds().height() - 2 * kMargin});
  infoLabel_->setNumberOfLines(0);
  infoLabel_->setFont(ui::Font::systemFont(15));
  ui::AttributedString text(textInfo_);
  // The spacing covers the text's whole length, from 0 to length().
  text.addLineSpacing(0, text.length(), kLineSpacing);
  infoLabel_->setAttributedText(text);
  view()->addSubview(infoLabel_);
}
