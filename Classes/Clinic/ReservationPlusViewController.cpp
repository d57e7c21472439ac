/*
 * Builds the column screen, then asks the server which columns it has. The answer arrives later in
 * a callback, which passes the columns on to be shown.
 */
#include "Clinic/ReservationPlusViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/SetReservationViewController.h"
#include "Tool/ScreenMessage.h"
#include "ui/NavigationController.h"

void ReservationPlusViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  buildScreen(ClinicTexts::Orders::kTitle);
  requestMenu();
}

void ReservationPlusViewController::openSettings() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<SetReservationViewController>(), true);
}

void ReservationPlusViewController::requestMenu() {
  // The callback holds no strong reference, so a screen closed during the request can go away and
  // its answer is dropped.
  std::weak_ptr<ReservationPlusViewController> weak = weakSelf<ReservationPlusViewController>();
  ClinicApi::orderMenu([weak](const ApiAnswer<std::vector<ReservationPlusColumnModel>>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // The value is read only after this check; a refused answer leaves the screen as built.
    if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
    screen->showColumns(answer.value());
  });
}
