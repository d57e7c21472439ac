#pragma once
// The doctor's decisions on an appointment-slot order as kept sends (Tool/KeptSends.h): one a
// order, kept from the tap until the service is known to hold it, so that one whose answer never
// came is asked about before any decision on the order goes again. Its fate is looked up where
// the order now stands in the order lists: taken once the order stands in the state the decision
// leads to (a refused order, in neither the waiting nor the accepted list), not taken while it
// stands where it stood; the lists cannot tell otherwise.

#include <string>

#include "Tool/KeptSends.h"

namespace OrderDecisions {

// The key of the decisions on the order `orderId` by the signed-in doctor.
std::string keyOf(const std::string& orderId);
// What a decision keeps beside its order: the decision's code ("1" agree, "2" refuse, "3"
// visited, "4" no-show).
base::Value fieldsOf(const std::string& code);
// The lookup of a decision on the order `orderId` in the order lists, page after page until the
// order is found or a list ends.
KeptSends::Lookup lookup(const std::string& orderId);

}  // namespace OrderDecisions
