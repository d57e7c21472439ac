#pragma once
// Delivers the device's position to a delegate while updating is on: a fix when it
// starts, then one each time the device moves farther than the distance filter;
// a failure when positioning is off or refused, or no place is known.

#include <memory>
#include <optional>

#include "media/Coordinate.h"
#include "media/LocationServices.h"

namespace media {

class LocationManagerDelegate;

class LocationManager : public std::enable_shared_from_this<LocationManager> {
 public:
  // Any movement reports.
  static constexpr double kDistanceFilterNone = -1;
  static constexpr double kAccuracyBestForNavigation = -2;
  static constexpr double kAccuracyBest = -1;

  static std::shared_ptr<LocationManager> create();
  ~LocationManager();

  static bool locationServicesEnabled() { return LocationServices::shared()->enabled(); }
  static LocationAuthorization authorizationStatus() { return LocationServices::shared()->authorizationStatus(); }

  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);
  void setDistanceFilter(double metres) { distanceFilter_ = metres; }
  double distanceFilter() const { return distanceFilter_; }
  void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
  double desiredAccuracy() const { return desiredAccuracy_; }

  void requestWhenInUseAuthorization() { LocationServices::shared()->requestWhenInUseAuthorization(); }
  void startUpdatingLocation();
  void stopUpdatingLocation() { updating_ = false; }
  bool isUpdatingLocation() const { return updating_; }
  // The last position delivered.
  const std::optional<Location>& location() const { return location_; }

 private:
  LocationManager() = default;
  void observe();
  // Reports the current position (or why there is none) when updating.
  void deliver(bool force);

  std::weak_ptr<LocationManagerDelegate> delegate_;
  double distanceFilter_ = kDistanceFilterNone;
  double desiredAccuracy_ = kAccuracyBest;
  bool updating_ = false;
  std::optional<Location> location_;
};

}  // namespace media
