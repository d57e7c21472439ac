/*
 * Sends an edited diagnosis for one treatment record and closes when the server accepts it. The
 * bar button calls RightDown, which checks the text and starts the request, and saved handles its
 * answer. The saving_ flag links the two: it is set just before the request and cleared first
 * thing in the answer.
 */
#include "Patients/UpdateDiagnosisViewController.h"

#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "Tool/ToolTexts.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"

namespace {

namespace writingTexts = PatientsTexts::Writing;

constexpr double kMargin = 10;
constexpr double kTextHeight = 150;

}  // namespace

void UpdateDiagnosisViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(writingTexts::kDiagnosisTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  sickNameTextView_ = PlaceholderTextView::create({kMargin, kMargin, view()->bounds().width() - 2 * kMargin, kTextHeight});
  sickNameTextView_->setFont(ui::Font::systemFont(15));
  sickNameTextView_->setPlaceholder(writingTexts::kEditPlaceholder);
  view()->addSubview(sickNameTextView_);
  setNavRightBtn();
}

void UpdateDiagnosisViewController::setNavRightBtn() {
  navigationItem()->setRightBarButtonItem(ScreenButtons::barButton(
      PatientsTexts::kSaveImage, selfAs<UpdateDiagnosisViewController>(), &UpdateDiagnosisViewController::RightDown));
}

void UpdateDiagnosisViewController::RightDown() {
  if (saving_) return;
  const std::string sickname = sickNameTextView_->text();
  // Blank text is turned away before saving_ is set, so this early return leaves the button
  // usable.
  if (CommonTool::isBlankString(sickname)) {
    ScreenMessage::showMessage(writingTexts::kNoDiagnosis);
    return;
  }
  saving_ = true;
  // The request holds the screen weakly; if the screen is gone when the answer comes, nothing is
  // shown or popped.
  std::weak_ptr<UpdateDiagnosisViewController> weak = weakSelf<UpdateDiagnosisViewController>();
  PatientsApi::treatmentEdit(medicalRecordId_, sickname, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto self = weak.lock()) self->saved(answer);
  });
}

void UpdateDiagnosisViewController::saved(const ApiAnswer<std::monostate>& answer) {
  // Cleared for every outcome, so after a failure or refusal the text is still in the field and
  // can be sent again.
  saving_ = false;
  if (answer.isFailed()) {
    ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    return;
  }
  if (answer.isRefused()) {
    if (!answer.text().empty()) ScreenMessage::showMessage(answer.text());
    return;
  }
  // Reached only by an accepted answer, as the two branches above return.
  ScreenStack::popIfOnTop(*this);
}
