#pragma once
// One order of the family-doctor service as its list shows it: who signed, what was paid,
// when, and the kind of order (week, month, free, discounted or single), which picks the
// row's icon.

#include <cstdint>
#include <string>

#include "base/Value.h"

struct FamilyDoctorOrderModel {
  std::string orderPayAmount;     // "amount"
  std::string orderPayName;       // "docname"
  std::string orderPayAvatarUrl;  // "photo"
  std::int32_t orderType = 0;     // "category"
  std::string ordertime;          // "ordertime", shown as received

  // An order of a reply's "list"; missing texts read empty, a missing category 0.
  static FamilyDoctorOrderModel fromRow(const base::Value& row);
};
