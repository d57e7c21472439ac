/*
 * Puts one name in a text field and saves a changed name through the server. Pressing save trims
 * the text, turns it down with a passing message when it is empty or not a valid name, closes the
 * screen when it is unchanged, and otherwise sends it with editInfo. That call takes two
 * callbacks: one updates the stored records without touching the screen, the other updates the
 * screen if it still exists. The button is disabled from the press until one of these paths
 * enables it again.
 */
#include "Mine/ModifyNameController.h"

#include <cerrno>

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/ProfileNotKept.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringExtension.h"
#include "Tool/NSStringValid.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIViewControllerDismissKeyboard.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace {

namespace modifyNameTexts = MineTexts::ModifyName;

constexpr double kMessageSeconds = 0.5;
constexpr double kMargin = 10;
constexpr double kFieldHeight = 44;

void showBriefly(const std::string& text, bool asProgress) {
  if (asProgress)
    HudHelper::showMessage(text);
  else
    HudHelper::showError(text);
  // The timer captures nothing, so the message is taken down even if the screen has gone by then.
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

}  // namespace

void ModifyNameController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  UIViewControllerDismissKeyboard::setupForDismissKeyboard(*this);
  setTitle(modifyNameTexts::kTitle);
  const double width = ui::Screen::main().bounds().size.width;
  tfName_ = ui::TextField::create({kMargin, kMargin, width - 2 * kMargin, kFieldHeight});
  tfName_->setBackgroundColor(ui::Color::whiteColor());
  // The field is filled only here, so the name has to be set before the view loads.
  tfName_->setText(name_);
  view()->addSubview(tfName_);
  saveButton_ = UIBarButtonItemZV::buttonWithNorImage("save_btn", "", selfAs<ModifyNameController>(),
                                                      &ModifyNameController::saveAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));
}

void ModifyNameController::refuse(const std::string& text) {
  showBriefly(text, false);
  saveButton_->setEnabled(true);
}

void ModifyNameController::saveAction() {
  // Disabled before the checks, so a second press cannot start another request while one is
  // running.
  saveButton_->setEnabled(false);
  const std::string text = NSStringExtension::trim(tfName_->text());
  if (NSStringZV::empty(text)) return refuse(modifyNameTexts::kEmptyText);
  // Compared before the name check, so an existing name that isChineseName would turn down can
  // still be left as it is.
  if (text == name_) {
    saveButton_->setEnabled(true);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    return;
  }
  if (!NSStringValid::isChineseName(text)) return refuse(modifyNameTexts::kBadNameText);

  addLoading();
  base::Value fields = base::Value::object();
  fields["realname"] = text;
  std::weak_ptr<ModifyNameController> weak = weakSelf<ModifyNameController>();
  // Both callbacks hold their own copy of the text, since they may run after this method has
  // returned. The first holds no controller and so does not depend on the screen being open.
  MineApi::editInfo(
      fields,
      [text](PersonalInfo& record) {
        record.realname = text;
        DoctorInfo doctor = DoctorInfo::doctorInfo();
        doctor.realname = text;
        if (!doctor.saveChange(doctor)) {
          // The error code is read first, because the logging call may overwrite errno.
          const int failure = errno;
          base::logError() << "name: the doctor record was not archived";
          ProfileNotKept::note(failure);
        }
      },
      [weak, text](const ApiAnswer<std::monostate>& answer) {
        auto self = weak.lock();
        if (!self) return;
        self->removeLoading();
        self->saveButton_->setEnabled(true);
        if (!answer.isAccepted())
          return showBriefly(answer.textOr(modifyNameTexts::kRefusedText, modifyNameTexts::kNetworkFailureText), true);
        // Kept as the new starting value, so saving the same text again counts as unchanged.
        self->name_ = text;
        if (!self->resumeBlock_) return;
        self->resumeBlock_(text);
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
      });
}
