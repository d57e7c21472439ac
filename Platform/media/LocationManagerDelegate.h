#pragma once
// Told of positions, failures and permission changes, on the main queue.

#include <vector>

#include "media/Coordinate.h"
#include "media/LocationServices.h"

namespace media {

class LocationManager;
struct Error;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  virtual void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>&) {}
  virtual void locationManagerDidFailWithError(LocationManager&, const Error&) {}
  // Also sent once after the delegate is set, with the status at that time.
  virtual void locationManagerDidChangeAuthorizationStatus(LocationManager&, LocationAuthorization) {}
};

}  // namespace media
