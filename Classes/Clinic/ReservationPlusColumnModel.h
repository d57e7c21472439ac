#pragma once
// One column of the appointment-slot orders: the order state its list asks the server for,
// and the caption of its tab button.

#include <string>

struct ReservationPlusColumnModel {
  std::string columnId;    // "state"
  std::string columnName;  // "name"
};
