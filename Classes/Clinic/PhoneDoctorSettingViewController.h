#pragma once
// "电话医生": the introduction of the phone-doctor service to a doctor who does not have it
// (see ServiceIntroductionPage). A certified doctor the service is not open to is given the
// phone-doctor service's number, an expert the customer service's.

#include "Clinic/ServiceIntroductionPage.h"

class PhoneDoctorSettingViewController : public ServiceIntroductionPage {
 public:
  PhoneDoctorSettingViewController();

 protected:
  std::string notQualifiedMessage(int identity) const override;
  std::shared_ptr<ui::ViewController> applicationPage() const override;
};
