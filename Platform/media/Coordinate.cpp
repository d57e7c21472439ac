/*
 * Computes the great-circle distance in metres between two points in degrees, with the haversine
 * formula on a sphere.
 */
#include "media/Coordinate.h"

#include <algorithm>
#include <numbers>

namespace media {

double distanceBetween(const Coordinate& a, const Coordinate& b) {
  constexpr double kEarthRadius = 6371000.0;
  constexpr double kRadians = std::numbers::pi / 180.0;
  const double dLat = (b.latitude - a.latitude) * kRadians;
  const double dLon = (b.longitude - a.longitude) * kRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.latitude * kRadians) * std::cos(b.latitude * kRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the root just above 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace media
