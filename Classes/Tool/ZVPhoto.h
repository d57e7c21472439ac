#pragma once
// A picture known by its address.

#include <string>

struct ZVPhoto {
  std::string picUrl;
};
