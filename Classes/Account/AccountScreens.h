#pragma once
// What other subsystems may open of the account: the log-in screens and the certification
// screens, with the doctor's stored pictures and the sign-out record that cross with them.

#include <functional>
#include <memory>
#include <string>

#include "Account/CertifyViewControllerDelegate.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoPersonal.h"
#include "Account/PhotoZBar.h"
#include "Tool/ApiAnswer.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace AccountScreens {

// How a certification screen tells its opener that the doctor's certification ended.
using Resume = std::function<void(bool success)>;

// The log-in with account and password, as the window's root and from My page.
std::shared_ptr<ui::ViewController> login();
// The log-in a visitor is sent to before a doctor's own function.
std::shared_ptr<ui::ViewController> visitorLogin();
// The doctor's certificates, telling `delegate` how the certification ended.
std::shared_ptr<ui::ViewController> certify(std::weak_ptr<CertifyViewControllerDelegate> delegate = {});
// The certification that waits for review.
std::shared_ptr<ui::ViewController> certifying();
// The expert's verification.
std::shared_ptr<ui::ViewController> expertCertify();
// A certified student goes on to the doctor's certification.
std::shared_ptr<ui::ViewController> studentCertifyDoctor(Resume resume);
// A refused student's certification, showing the doctor's `icon`.
std::shared_ptr<ui::ViewController> certifyFail(std::shared_ptr<const ui::Image> icon, Resume resume);
// The student's certification form, showing the doctor's `icon`.
std::shared_ptr<ui::ViewController> studentCertify(std::shared_ptr<const ui::Image> icon, Resume resume);

// The signed-in doctor's record from the server.
// The account-and-security page and the service terms.
std::shared_ptr<ui::ViewController> accountSecurity();
std::shared_ptr<ui::ViewController> serviceTerms();

void loadPersonalInfo(ApiDone<PersonalInfo> done);

}  // namespace AccountScreens
