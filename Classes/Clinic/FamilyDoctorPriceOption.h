#pragma once
// The fee options of the family-doctor service's weekly and monthly packages. The
// application form and the settings overview build them from the server's range and hand
// the same list objects to the price page, which marks the chosen fee in place.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"

struct FamilyDoctorPriceOption {
  std::string fee;
  bool selected = false;
};

using FamilyDoctorPriceOptions = std::vector<FamilyDoctorPriceOption>;
using FamilyDoctorPriceList = std::shared_ptr<FamilyDoctorPriceOptions>;

namespace FamilyDoctorPrices {

inline constexpr int kStep = 10;
// A range the server sets far too wide is cut here rather than building millions of rows.
inline constexpr std::size_t kMaxOptions = 1000;

// From the integer value of `range`'s "min" up to its "max" in steps of 10, marking the
// option equal to `current`; a minimum above the maximum gives none.
FamilyDoctorPriceOptions build(const base::Value& range, const std::string& current);

// Marks in `options` the one whose fee is `fee` and clears the others.
void mark(FamilyDoctorPriceOptions& options, const std::string& fee);

}  // namespace FamilyDoctorPrices
