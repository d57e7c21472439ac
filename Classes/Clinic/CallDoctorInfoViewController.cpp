/*
 * Loads the web page of the order held in order_id_ when the view loads; setting another id later
 * does not reload it.
 */
#include "Clinic/CallDoctorInfoViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"

void CallDoctorInfoViewController::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  setTitle(ClinicTexts::PhoneOrders::kTitle);
  loadPage(ClinicApi::phoneOrderDetailAddress(order_id_));
}
