/*
 * Builds the account screens and returns them as plain ui::ViewController pointers, so that
 * callers need not include the concrete classes. Each call makes a new screen through
 * AllocDeallocViewController::create, and whatever the screen needs, such as a delegate, an icon
 * or a resume block, is set before it is returned. Nothing is presented here; that is left to the
 * caller.
 */
#include "Account/AccountScreens.h"

#include "Account/AccountApi.h"
#include "Account/AccountSecurityViewController.h"
#include "Account/CertifyFailViewController.h"
#include "Account/CertifyViewController.h"
#include "Account/CertifyingViewController.h"
#include "Account/ExpertCertifyController.h"
#include "Account/LoginViewController.h"
#include "Account/NewLoginViewController.h"
#include "Account/ServiceTermsViewController.h"
#include "Account/StudentCertifyDoctorViewController.h"
#include "Account/StudentCertifyViewController.h"
#include "Tool/AllocDeallocViewController.h"

namespace AccountScreens {

std::shared_ptr<ui::ViewController> login() { return AllocDeallocViewController::create<LoginViewController>(); }

std::shared_ptr<ui::ViewController> visitorLogin() {
  return AllocDeallocViewController::create<NewLoginViewController>();
}

std::shared_ptr<ui::ViewController> certify(std::weak_ptr<CertifyViewControllerDelegate> delegate) {
  auto screen = AllocDeallocViewController::create<CertifyViewController>();
  // An expired or empty delegate is not set at all, so the screen keeps what it was created with.
  // The screen is given a weak pointer, so the caller must keep the delegate alive.
  if (!delegate.expired()) screen->setDelegate(std::move(delegate));
  return screen;
}

std::shared_ptr<ui::ViewController> certifying() {
  return AllocDeallocViewController::create<CertifyingViewController>();
}

std::shared_ptr<ui::ViewController> expertCertify() {
  return AllocDeallocViewController::create<ExpertCertifyController>();
}

std::shared_ptr<ui::ViewController> studentCertifyDoctor(Resume resume) {
  // Held by its concrete type until the block is set, because the returned base pointer no longer
  // offers the setter.
  auto screen = AllocDeallocViewController::create<StudentCertifyDoctorViewController>();
  screen->setResumeBlock(std::move(resume));
  return screen;
}

std::shared_ptr<ui::ViewController> certifyFail(std::shared_ptr<const ui::Image> icon, Resume resume) {
  auto screen = AllocDeallocViewController::create<CertifyFailViewController>();
  screen->setIcon(std::move(icon));
  screen->setResumeBlock(std::move(resume));
  return screen;
}

std::shared_ptr<ui::ViewController> studentCertify(std::shared_ptr<const ui::Image> icon, Resume resume) {
  auto screen = AllocDeallocViewController::create<StudentCertifyViewController>();
  screen->setIcon(std::move(icon));
  screen->setResumeBlock(std::move(resume));
  return screen;
}

std::shared_ptr<ui::ViewController> accountSecurity() {
  return AllocDeallocViewController::create<AccountSecurityViewController>();
}

std::shared_ptr<ui::ViewController> serviceTerms() {
  return AllocDeallocViewController::create<ServiceTermsViewController>();
}

// Lets callers of these screens fetch the record without including AccountApi; `done` is handed on
// as it came.
void loadPersonalInfo(ApiDone<PersonalInfo> done) { AccountApi::personalInfo(std::move(done)); }

}  // namespace AccountScreens
