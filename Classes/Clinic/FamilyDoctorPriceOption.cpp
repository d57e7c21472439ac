/*
 * Turns a fee range into a list of selectable fees, and moves the selection within such a list.
 */
#include "Clinic/FamilyDoctorPriceOption.h"

#include <cstdint>

#include "base/Log.h"

namespace FamilyDoctorPrices {

FamilyDoctorPriceOptions build(const base::Value& range, const std::string& current) {
  const std::int64_t min = base::integerValue(base::member(range, "min"));
  const std::int64_t max = base::integerValue(base::member(range, "max"));
  // The current fee is compared as a number here, whereas mark compares the texts.
  const std::int64_t chosen = base::integerValue(current);
  FamilyDoctorPriceOptions options;
  // The condition only turns away a minimum above the maximum; the breaks end the loop. For 20 to
  // 45 it adds 20, 30 and 40, then stops because 45 - 40 is less than the step.
  for (std::int64_t fee = min; fee <= max;) {
    if (options.size() == kMaxOptions) {
      base::logWarning() << "family doctor: the fee range " << min << " to " << max << " is cut after "
                         << kMaxOptions << " options";
      break;
    }
    options.push_back({std::to_string(fee), fee == chosen});
    // The distance is taken unsigned so that bounds near the integer's ends cannot overflow.
    if (static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(fee) < kStep) break;
    fee += kStep;
  }
  return options;
}

void mark(FamilyDoctorPriceOptions& options, const std::string& fee) {
  for (auto& option : options) option.selected = option.fee == fee;
}

}  // namespace FamilyDoctorPrices
