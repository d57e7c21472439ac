/*
 * Builds the screen and its columns after the base class has loaded, and pushes the settings page
 * on request.
 */
#include "Clinic/CallDoctorViewController.h"

#include <string>
#include <vector>

#include "Clinic/ClinicTexts.h"
#include "Clinic/SetPhoneDoctorViewController.h"
#include "ui/NavigationController.h"

void CallDoctorViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  namespace phoneOrdersTexts = ClinicTexts::PhoneOrders;
  buildScreen(phoneOrdersTexts::kTitle);
  std::vector<ReservationPlusColumnModel> columns;
  int state = 1;
  // States are numbered from 1 in caption order, so moving a caption changes which orders appear
  // under it.
  for (const char* caption : phoneOrdersTexts::kColumns) columns.push_back({std::to_string(state++), caption});
  showColumns(std::move(columns));
}

void CallDoctorViewController::openSettings() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<SetPhoneDoctorViewController>(), true);
}
