#pragma once
// The introduction of the phone-doctor service, with the offer to apply. So far the titled
// page with the state My clinic hands it.

#include "Clinic/ClinicTexts.h"
#include "Clinic/ServiceIntroductionPage.h"

class PhoneDoctorSettingViewController : public ServiceIntroductionPage {
 public:
  PhoneDoctorSettingViewController() : ServiceIntroductionPage(ClinicTexts::Titles::kPhoneDoctorSetting) {}
};
