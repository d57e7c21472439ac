#pragma once
// One page of a clinic service's orders in one state, and the number of orders that state
// holds in all: this server tells by the number, not by `more`, whether pages follow.

#include <cstdint>

#include "Tool/ApiPage.h"

template <typename Order>
struct OrderPageOf : ApiPage<Order> {
  std::int64_t total = 0;
  // The reply held a list of orders (one without says nothing of them).
  bool listed = false;
};
