#pragma once
// The device's positioning: whether it is switched on, what the user allowed, and
// where the device is. The place comes from the setting Location
// ({"latitude", "longitude", "address"}) unless a test sets one; moving the device
// posts kDidMove so running location managers and maps report the new place.

#include <memory>
#include <optional>
#include <string>

#include "media/Coordinate.h"
#include "media/Error.h"

namespace media {

enum class LocationAuthorization {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AuthorizedAlways = 3,
  AuthorizedWhenInUse = 4,
};

class LocationServices {
 public:
  static constexpr const char* kDidMove = "LocationServicesDidMoveNotification";
  static constexpr const char* kDidChangeAuthorization = "LocationServicesDidChangeAuthorizationNotification";
  static constexpr const char* kErrorDomain = "media.Location";
  static constexpr int kErrorLocationUnknown = 0;
  static constexpr int kErrorDenied = 1;
  static constexpr int kErrorGeocodeFoundNoResult = 8;
  // How far from the device's place the geocoder still names it, in metres.
  static constexpr double kPlaceRadius = 1000.0;

  static std::shared_ptr<LocationServices> shared();

  bool enabled() const { return enabled_; }
  LocationAuthorization authorizationStatus() const { return status_; }
  bool isAuthorized() const {
    return status_ == LocationAuthorization::AuthorizedAlways || status_ == LocationAuthorization::AuthorizedWhenInUse;
  }
  // Asks the user for use while the application runs, when never asked before.
  void requestWhenInUseAuthorization();
  bool canLocate() const { return enabled_ && isAuthorized(); }

  // Where the device is; nothing when no place is known.
  std::optional<Location> currentLocation() const;
  // Why no position can be had now (kErrorDenied: off or refused; kErrorLocationUnknown:
  // no place known), with texts for the user; nothing when one can.
  std::optional<Error> locatingError() const;
  // The name of the device's place, for coordinates within kPlaceRadius of it.
  std::optional<std::string> addressNear(const Coordinate& coordinate) const;

  // Settable state.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  void setAuthorizationStatus(LocationAuthorization status);
  void setAuthorizationAnswer(bool granted) { answerGrants_ = granted; }
  void setCurrentLocation(const Coordinate& coordinate, const std::string& address);

 private:
  LocationServices() = default;

  bool enabled_ = true;
  LocationAuthorization status_ = LocationAuthorization::NotDetermined;
  bool answerGrants_ = true;
  std::optional<Coordinate> coordinate_;  // set by a test, over the setting
  std::string address_;
};

}  // namespace media
