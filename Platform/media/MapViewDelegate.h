#pragma once
// Told where the user is while the map shows the user's location, on the main queue.

#include "media/Coordinate.h"

namespace media {

class MapView;
struct Error;

class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  virtual void mapViewDidUpdateUserLocation(MapView&, const Location&) {}
  // Code LocationServices::kErrorLocationUnknown when no place is known yet,
  // kErrorDenied when positioning is off or refused.
  virtual void mapViewDidFailToLocateUser(MapView&, const Error&) {}
  virtual void mapViewRegionDidChange(MapView&, bool /*animated*/) {}
};

}  // namespace media
