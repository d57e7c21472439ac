#pragma once
// One fee option of the phone-doctor service: a price in yuan for a call length in minutes.
// The screen that loads the options owns their list; the fee pages work on the same option
// objects, so a choice made there is the owner's at once.

#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"

class PhoneDoctorFeeModel {
 public:
  using List = std::vector<std::shared_ptr<PhoneDoctorFeeModel>>;

  std::string key;    // sent as the application's "fee"
  std::string time;   // minutes
  std::string money;  // yuan
  bool selected = false;

  // "30元/10分钟".
  std::string text() const;

  // The options of a reply's `data`, in reply order, none chosen: none when `data` is no
  // list; an element that is no object or carries no `key` cannot be sent, so it is left out.
  static List listFrom(const base::Value& data);
  // The key of the chosen option, the last one when several are; "" when none is.
  static std::string selectedKey(const List& options);
};
