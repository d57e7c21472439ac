#pragma once
// A named place found by the geocoder.

#include <string>

#include "media/Coordinate.h"

namespace media {

struct Placemark {
  Coordinate coordinate;
  std::string name;
};

}  // namespace media
