/*
 * Fills the shared introduction page with this service's title, text and event key, and overrides
 * the two points where it differs: the message for a doctor who does not qualify and the page that
 * takes the application.
 */
#include "Clinic/ReservationPlusSettingViewController.h"

#include "Account/DoctorIdenTool.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ServicePhones.h"

ReservationPlusSettingViewController::ReservationPlusSettingViewController()
    : ServiceIntroductionPage({ClinicTexts::Titles::kReservationSetting, ClinicTexts::ReservationSettings::kIntroduction,
                               ClinicKeys::kApplyReservationEvent}) {}

std::string ReservationPlusSettingViewController::notQualifiedMessage(int identity) const {
  // The phone number is joined directly to the text. Only kExpertCertified selects customer
  // service; any other identity falls to the administrator's number.
  return ClinicTexts::Service::kNotQualified + (identity == DoctorIdenTool::kExpertCertified
                                                    ? ServicePhones::customerService()
                                                    : ServicePhones::administrator());
}

std::shared_ptr<ui::ViewController> ReservationPlusSettingViewController::applicationPage() const {
  return AllocDeallocViewController::create<ReservationPlusApplyForViewController>();
}
