#pragma once
// One appointment-slot order as its list shows it: the patient, the clinic half-day booked
// and the picture of the order's state, which depends on the state the list asked for.

#include <string>

#include "base/Value.h"

struct ReservationPlusListModel {
  std::string reservationId;  // "id": the order number, and the order of the detail pages
  std::string name;
  std::string sex;
  std::string age;
  std::string date;
  std::string week;
  std::string halfday;
  // The name of the state picture among the application's images.
  std::string stateImageUrl;

  // An order of a reply to a list request for `state`; missing texts read empty.
  static ReservationPlusListModel fromRow(const base::Value& row, const std::string& state);
  // The picture of an order of `state` (read as a whole number) whose patient has or has
  // not confirmed it.
  static const char* stateImage(const std::string& state, bool confirmed);
  // "is_confirm": a non-zero number, or a text starting with a digit 1 to 9.
  static bool isConfirmed(const base::Value& value);
};
