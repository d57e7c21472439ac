#pragma once
// One column of a clinic service's orders: the order state its list asks the server for,
// and the caption of its tab button.

#include <string>

struct ReservationPlusColumnModel {
  std::string columnId;    // "state"
  std::string columnName;  // "name"
};
