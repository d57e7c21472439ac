/*
 * Turns the server's fee rows into shared option objects, words them for the screens and finds the
 * key to send.
 */
#include "Clinic/PhoneDoctorFeeModel.h"

#include "Clinic/ClinicTexts.h"
#include "base/Text.h"

std::string PhoneDoctorFeeModel::text() const {
  return money + ClinicTexts::PhoneFee::kYuan + time + ClinicTexts::PhoneFee::kMinutes;
}

PhoneDoctorFeeModel::List PhoneDoctorFeeModel::listFrom(const base::Value& data) {
  List options;
  if (!data.is_array()) return options;
  for (const auto& row : data) {
    if (!row.is_object()) continue;
    auto option = std::make_shared<PhoneDoctorFeeModel>();
    option->key = base::stringMember(row, "key");
    if (option->key.empty()) continue;
    option->time = base::stringMember(row, "time");
    option->money = base::stringMember(row, "money");
    options.push_back(std::move(option));
  }
  return options;
}

// The loop does not stop at the first match: with "a" and "c" both selected, "c" overwrites "a"
// and is returned.
std::string PhoneDoctorFeeModel::selectedKey(const List& options) {
  std::string key;
  for (const auto& option : options)
    if (option->selected) key = option->key;
  return key;
}
