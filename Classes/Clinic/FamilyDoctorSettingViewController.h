#pragma once
// The introduction of the family-doctor service, with the offer to apply. So far the titled
// page with the state My clinic hands it.

#include "Clinic/ClinicTexts.h"
#include "Clinic/ServiceIntroductionPage.h"

class FamilyDoctorSettingViewController : public ServiceIntroductionPage {
 public:
  FamilyDoctorSettingViewController() : ServiceIntroductionPage(ClinicTexts::Titles::kFamilyDoctorSetting) {}
};
