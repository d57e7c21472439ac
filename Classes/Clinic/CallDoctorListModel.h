#pragma once
// One phone-doctor order as its list holds it: the order number, the fee and the length of
// the call are shown; the patient's name and the server's name of the state are kept, and
// the id opens the order's page.

#include <string>

#include "base/Value.h"

struct CallDoctorListModel {
  std::string orderId;  // "id"
  std::string order_num;
  std::string fee;
  std::string realname;
  std::string state_name;
  std::string talk_time;

  // An order of a reply's list; missing texts read empty, numbers as their text.
  static CallDoctorListModel fromRow(const base::Value& row);
};
