#pragma once
// Places on the earth: coordinates in degrees, spans and regions as a map shows
// them, and a position fix as the location services report it.

#include <cmath>

namespace media {

struct Coordinate {
  double latitude = 0;
  double longitude = 0;
  bool isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
           longitude >= -180 && longitude <= 180;
  }
  bool operator==(const Coordinate&) const = default;
};

struct CoordinateSpan {
  double latitudeDelta = 0;
  double longitudeDelta = 0;
  bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
  Coordinate center;
  CoordinateSpan span;
  bool operator==(const CoordinateRegion&) const = default;
};

struct Location {
  Coordinate coordinate;
  double horizontalAccuracy = 0;  // metres
  double timestamp = 0;           // seconds since 1970
};

// Great-circle distance in metres.
double distanceBetween(const Coordinate& a, const Coordinate& b);

}  // namespace media
