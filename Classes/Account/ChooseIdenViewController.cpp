/*
 * Lays out two identity buttons that share one tap handler, which tells them apart by address,
 * keeps the matching code in type_ and pushes a registration screen created with it.
 */
#include "Account/ChooseIdenViewController.h"

#include "Account/AccountTexts.h"
#include "Account/RegisterViewController.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

namespace {

namespace chooseIdenTexts = AccountTexts::ChooseIden;

// The identity codes the registration sends as `iden`.
constexpr const char* kDoctorType = "2";
constexpr const char* kStudentType = "1";

std::shared_ptr<ui::Button> makeIdenButton(const ui::Rect& frame, const char* title) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setTitle(std::string(title), ui::Control::Normal);
  button->setTitleColor(ui::Color::grayColor(), ui::Control::Normal);
  // The parsed colour is optional, so black stands in when the text yields none.
  button->setTitleColor(UIColorExtension::colorWithHexString("#0dc3ce").value_or(ui::Color::blackColor()),
                        ui::Control::Selected);
  button->setBorderWidth(1);
  button->setCornerRadius(4);
  return button;
}

}  // namespace

void ChooseIdenViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(chooseIdenTexts::kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  // Leaves 30 points on each side: a view 320 wide gives buttons 260 wide, from x 30 to 290.
  const double width = root->bounds().size.width - 60;
  auto self = selfAs<ChooseIdenViewController>();

  auto doctor = makeIdenButton({30, 120, width, 60}, chooseIdenTexts::kDoctorTitle);
  doctor->addTarget(self, &ChooseIdenViewController::onclickIdenButton, ui::Control::TouchUpInside);
  root->addSubview(doctor);
  doctorIdenButton_ = doctor;

  auto student = makeIdenButton({30, 200, width, 60}, chooseIdenTexts::kStudentTitle);
  student->addTarget(self, &ChooseIdenViewController::onclickIdenButton, ui::Control::TouchUpInside);
  root->addSubview(student);
  studentIdenButton_ = student;
}

void ChooseIdenViewController::onclickIdenButton(ui::Button& sender) {
  // A button already selected skips only this call; tapping it again still pushes another
  // registration screen.
  if (!sender.isSelected()) sender.setSelected(true);
  auto doctor = doctorIdenButton_.lock();
  auto student = studentIdenButton_.lock();
  // Any sender other than the doctor button counts as the student one, also when the weak pointer
  // has expired and locks to null.
  if (doctor.get() == &sender) {
    services::Analytics::shared()->event("Medic");
    type_ = kDoctorType;
    if (student) student->setSelected(false);
  } else {
    services::Analytics::shared()->event("medico");
    if (doctor) doctor->setSelected(false);
    type_ = kStudentType;
  }
  // type_ must be set by now, as the new screen is created with it; without a navigation
  // controller the choice is kept but nothing opens.
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<RegisterViewController>(type_), true);
}
