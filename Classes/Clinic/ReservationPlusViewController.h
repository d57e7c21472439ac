#pragma once
// "预约加号": the orders of a doctor whose appointment-slot service is open, one column per
// order state the server names ("ordermenu"), as OrderColumnsViewController shows them. The
// button on the right opens the service's settings.

#include <vector>

#include "Clinic/OrderColumnsViewController.h"
#include "Clinic/ReservationPlusTableView.h"

class ReservationPlusViewController : public OrderColumnsViewController<ReservationPlusTableView> {
 public:
  void viewDidLoad() override;

 protected:
  void openSettings() override;

 private:
  void requestMenu();
};
