#pragma once
// "电话医生": the orders of a doctor whose phone-doctor service is open, in four columns,
// "待处理", "进行中", "已完成" and "已取消" (the order states 1 to 4), as
// OrderColumnsViewController shows them. The button on the right opens the service's
// settings.

#include "Clinic/CallDoctorTableView.h"
#include "Clinic/OrderColumnsViewController.h"

class CallDoctorViewController : public OrderColumnsViewController<CallDoctorTableView> {
 public:
  void viewDidLoad() override;

 protected:
  void openSettings() override;
};
