/*
 * Supplies a shared introduction page with this service's title, text and event key, and overrides
 * the refusal message and the application page.
 */
#include "Clinic/FamilyDoctorSettingViewController.h"

#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/FamilyDoctorApplyForViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ServicePhones.h"

FamilyDoctorSettingViewController::FamilyDoctorSettingViewController()
    : ServiceIntroductionPage({ClinicTexts::Titles::kFamilyDoctorSetting,
                               ClinicTexts::ServiceIntroductions::kFamilyDoctor,
                               ClinicKeys::kApplyFamilyDoctorEvent}) {}

// The identity is ignored, so each one gets the same text with the customer service number
// appended.
std::string FamilyDoctorSettingViewController::notQualifiedMessage(int) const {
  return ClinicTexts::Service::kNotQualified + ServicePhones::customerService();
}

// Creates a new form on each call, so nothing typed earlier carries over through this page.
std::shared_ptr<ui::ViewController> FamilyDoctorSettingViewController::applicationPage() const {
  return AllocDeallocViewController::create<FamilyDoctorApplyForViewController>();
}
