#pragma once
// "预约加号": the introduction of the appointment-slot service to a doctor who does not have
// it (see ServiceIntroductionPage). A certified doctor the service is not open to is given
// the administrator's number, an expert the customer service's.

#include "Clinic/ServiceIntroductionPage.h"

class ReservationPlusSettingViewController : public ServiceIntroductionPage {
 public:
  ReservationPlusSettingViewController();

 protected:
  std::string notQualifiedMessage(int identity) const override;
  std::shared_ptr<ui::ViewController> applicationPage() const override;
};
