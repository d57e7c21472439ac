/*
 * Fills in what ServiceIntroductionPage leaves to the single service: title, introduction and
 * event key through the constructor, and the refusal text and application page through two
 * overrides.
 */
#include "Clinic/PhoneDoctorSettingViewController.h"

#include "Account/DoctorIdenTool.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/PhoneDoctorApplyForViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ServicePhones.h"

PhoneDoctorSettingViewController::PhoneDoctorSettingViewController()
    : ServiceIntroductionPage({ClinicTexts::Titles::kPhoneDoctorSetting,
                               ClinicTexts::ServiceIntroductions::kPhoneDoctor,
                               ClinicKeys::kApplyPhoneDoctorEvent}) {}

// An identity other than the certified expert gets the phone-doctor number. The parentheses are
// needed: + binds tighter than == and ?:, so without them the text would be added to the identity.
std::string PhoneDoctorSettingViewController::notQualifiedMessage(int identity) const {
  return ClinicTexts::Service::kPhoneNotQualified + (identity == DoctorIdenTool::kExpertCertified
                                                         ? ServicePhones::customerService()
                                                         : ServicePhones::phoneDoctorService());
}

std::shared_ptr<ui::ViewController> PhoneDoctorSettingViewController::applicationPage() const {
  return AllocDeallocViewController::create<PhoneDoctorApplyForViewController>();
}
