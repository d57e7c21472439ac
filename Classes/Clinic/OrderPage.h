#pragma once
// One page of a clinic service's orders in one state, and the number of orders that state
// holds in all.

#include <cstdint>
#include <vector>

template <typename Order>
struct OrderPageOf {
  std::vector<Order> orders;
  std::int64_t total = 0;
};
