/*
 * Takes a phone number and asks the server to send the invitation. RightDown switches the button
 * off, trims the number and lets phoneProblem judge it, then sends; sent switches the button on
 * again and leaves the page on success. The button's enabled state is the only guard against a
 * second request, so each way out of a send has to restore it.
 */
#include "Patients/AddPatientsByPhoneViewController.h"

#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

namespace addingTexts = PatientsTexts::Adding;

constexpr double kMargin = 15;
constexpr double kFieldHeight = 44;

}  // namespace

// The length is compared in bytes before the digits are checked. An empty number gets its own
// message instead of the one for a malformed number.
std::string AddPatientsByPhoneViewController::phoneProblem(const std::string& phone) {
  if (phone.empty()) return addingTexts::kNoPhone;
  if (phone.size() != addingTexts::kPhoneLength || !CommonTool::checkPhoneStr(phone)) return addingTexts::kBadPhone;
  return {};
}

void AddPatientsByPhoneViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(addingTexts::kByPhone);
  view()->setBackgroundColor(ui::Color::white(0.95));
  phoneTextField_ = ui::TextField::create({kMargin, kMargin, view()->bounds().width() - 2 * kMargin, kFieldHeight});
  phoneTextField_->setPlaceholder(addingTexts::kPhonePlaceholder);
  phoneTextField_->setBackgroundColor(ui::Color::whiteColor());
  phoneTextField_->setFont(ui::Font::systemFont(15));
  view()->addSubview(phoneTextField_);

  auto self = selfAs<AddPatientsByPhoneViewController>();
  sendButton_ = ui::Button::create(ui::Button::Type::Custom, {0, 0, kButtonWidth, kButtonHeight});
  sendButton_->setTitle(addingTexts::kSend);
  // Acts as the finger goes down, not when it lifts.
  sendButton_->addTarget(self, &AddPatientsByPhoneViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(sendButton_));

  auto tap = ui::TapGestureRecognizer::create();
  tap->setCancelsTouchesInView(false);
  tap->addTarget(self, &AddPatientsByPhoneViewController::endEditingEverywhere);
  view()->addGestureRecognizer(tap);
}

void AddPatientsByPhoneViewController::endEditingEverywhere() { view()->endEditing(true); }

// Expects sendButton_ itself: this method disables the button it is given, while sent enables the
// member.
void AddPatientsByPhoneViewController::RightDown(ui::Button& button) {
  if (!button.isEnabled()) return;
  button.setEnabled(false);
  // Eleven digits with a blank at each end count 13 before the trim and 11 after it, so a pasted
  // number is not refused for its blanks.
  const std::string phone = NSStringExtension::trim(phoneTextField_->text());
  if (const std::string problem = phoneProblem(phone); !problem.empty()) {
    ScreenMessage::showMessage(problem);
    // No request was made, so no answer will come to enable the button.
    button.setEnabled(true);
    return;
  }
  std::weak_ptr<AddPatientsByPhoneViewController> weak = weakSelf<AddPatientsByPhoneViewController>();
  PatientsApi::patientSendmsg(phone, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto self = weak.lock()) self->sent(answer);
  });
}

// The button comes back before the answer is judged, so a refused number can be corrected and sent
// again.
void AddPatientsByPhoneViewController::sent(const ApiAnswer<std::monostate>& answer) {
  sendButton_->setEnabled(true);
  if (ScreenMessage::showNotAccepted(answer)) return;
  ScreenMessage::showMessage(addingTexts::kSent);
  ScreenStack::popIfOnTop(*this);
}
