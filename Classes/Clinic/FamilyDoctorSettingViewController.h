#pragma once
// "家庭医生": the introduction of the family-doctor service to a doctor who does not have it
// (see ServiceIntroductionPage). A certified doctor or expert the service is not open to is
// given the customer service's number.

#include "Clinic/ServiceIntroductionPage.h"

class FamilyDoctorSettingViewController : public ServiceIntroductionPage {
 public:
  FamilyDoctorSettingViewController();

 protected:
  std::string notQualifiedMessage(int identity) const override;
  std::shared_ptr<ui::ViewController> applicationPage() const override;
};
