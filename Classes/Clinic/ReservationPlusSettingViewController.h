#pragma once
// The introduction of the appointment-slot service, with the offer to apply. So far the
// titled page with the state My clinic hands it.

#include "Clinic/ClinicTexts.h"
#include "Clinic/ServiceIntroductionPage.h"

class ReservationPlusSettingViewController : public ServiceIntroductionPage {
 public:
  ReservationPlusSettingViewController() : ServiceIntroductionPage(ClinicTexts::Titles::kReservationSetting) {}
};
