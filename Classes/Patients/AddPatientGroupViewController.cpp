/*
 * Shows one text field for a group's name and sends the name to the server when the save button is
 * pressed. RightDown trims and checks the name, sets saving_ and starts the request; saved clears
 * the flag and leaves the page if the answer was accepted. The answer reaches the page through a
 * weak pointer, so leaving early is harmless to the callback.
 */
#include "Patients/AddPatientGroupViewController.h"

#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/NSStringExtension.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace groupsTexts = PatientsTexts::Groups;

constexpr double kMargin = 15;
constexpr double kTextHeight = 100;

}  // namespace

void AddPatientGroupViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(groupsTexts::kAddTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  auto self = selfAs<AddPatientGroupViewController>();
  textView_ = PlaceholderTextView::create({kMargin, kMargin, view()->bounds().width() - 2 * kMargin, kTextHeight});
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setBackgroundColor(ui::Color::whiteColor());
  textView_->setPlaceholder(groupsTexts::kNamePlaceholder);
  view()->addSubview(textView_);
  auto tap = ui::TapGestureRecognizer::create();
  // Lets the touch that closes the keyboard also reach the text field.
  tap->setCancelsTouchesInView(false);
  tap->addTarget(self, &AddPatientGroupViewController::endEditingEverywhere);
  view()->addGestureRecognizer(tap);

  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(PatientsTexts::kSaveImage, self, &AddPatientGroupViewController::RightDown));
}

void AddPatientGroupViewController::endEditingEverywhere() { view()->endEditing(true); }

void AddPatientGroupViewController::RightDown() {
  if (saving_) return;
  // A group is found by its name: the blanks a keyboard or a paste left around it name no other.
  const std::string name = NSStringExtension::trim(textView_->text());
  // Checked after the trim, so a name of blanks alone is refused like an empty one.
  if (CommonTool::isBlankString(name)) {
    ScreenMessage::showMessage(groupsTexts::kNoName);
    return;
  }
  if (CommonTool::stringContainsEmoji(name)) {
    ScreenMessage::showMessage(groupsTexts::kEmojiInName);
    return;
  }
  // Set only once both checks have passed; a refusal above must leave it false, or the button
  // would stay dead.
  saving_ = true;
  std::weak_ptr<AddPatientGroupViewController> weak = weakSelf<AddPatientGroupViewController>();
  PatientsApi::groupAdd(name, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto self = weak.lock()) self->saved(answer);
  });
}

// Clears the flag first, so that after a refusal the page stays open with the typed name and can
// be saved again. The pop applies only while this page is on top, so a late answer does not close
// another one.
void AddPatientGroupViewController::saved(const ApiAnswer<std::monostate>& answer) {
  saving_ = false;
  if (ScreenMessage::showNotAccepted(answer)) return;
  ScreenStack::popIfOnTop(*this);
}
