/*
 * Loads the stored text into an editable text view and, on save, checks its length against the
 * limits that go with the title. The placeholder and the text are read once, when the view loads,
 * so they must be set before that; the title and the limits are read again on save. A text that
 * passes is kept here and given to the callback, and then the page is popped. A refused text
 * leaves the page open with the typing intact.
 */
#include "Clinic/ReservationPlusTreatmentRangeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace textEntryTexts = ClinicTexts::TextEntry;

constexpr double kMargin = 15;
constexpr double kTextHeight = 200;

}  // namespace

void ReservationPlusTreatmentRangeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::white(0.95));
  setTitle(headTitle_);
  auto self = selfAs<ReservationPlusTreatmentRangeViewController>();
  auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
  save->addTarget(self, &ReservationPlusTreatmentRangeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
  textView_ = PlaceholderTextView::create({kMargin, kMargin, view()->bounds().width() - 2 * kMargin, kTextHeight});
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setBackgroundColor(ui::Color::whiteColor());
  if (doctorRemarks_.empty())
    textView_->setPlaceholder(placeHolder_);
  else
    textView_->setText(doctorRemarks_);
  view()->addSubview(textView_);
}

void ReservationPlusTreatmentRangeViewController::RightDown() {
  const std::string text = textView_->text();
  // A text that shows nothing is no words at all.
  const auto length = isEmpty(text) ? 0 : static_cast<std::int64_t>(base::text::utf16Length(text));
  // The limits are inclusive: with 10 and 50, a text of 10 or 50 passes while 9 or 51 is refused.
  // If neither limit was set, both are 0 and one character is already too long.
  if (headTitle_ == textEntryTexts::kWords && (length > max_ || length < min_))
    return showMessage(textEntryTexts::kWordsLength);
  if (headTitle_ == textEntryTexts::kSpecial && (length > kSpecialMax || length < kSpecialMin))
    return showMessage(textEntryTexts::kSpecialLength);
  // Reached only by a text within its limits, so the caller is not called for a refused one.
  doctorRemarks_ = text;
  if (back_) back_(text);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ReservationPlusTreatmentRangeViewController::showMessage(const std::string& text) {
  ScreenMessage::showMessageIfAny(text);
}
