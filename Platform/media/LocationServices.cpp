/*
 * Keeps the positioning state that location managers, maps and the geocoder read. A change of
 * permission or place is stored first and then posted, so an observer that reads back gets the new
 * value. Positions and errors are worked out on each call.
 */
#include "media/LocationServices.h"

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/SandboxScoped.h"
#include "base/Settings.h"
#include "base/Value.h"

namespace media {

namespace {

constexpr const char* kLocationSetting = "Location";
// What a fix from the device's place claims, in metres.
constexpr double kAccuracy = 65.0;

struct Place {
  Coordinate coordinate;
  std::string address;
};

// Gives nothing unless both numbers are present and in range, so a latitude of 95 counts as no
// place.
std::optional<Place> settingPlace() {
  base::Value place = base::Settings::shared().value(kLocationSetting);
  const auto& lat = base::member(place, "latitude");
  const auto& lon = base::member(place, "longitude");
  if (!lat.is_number() || !lon.is_number()) return std::nullopt;
  Coordinate c{lat.get<double>(), lon.get<double>()};
  if (!c.isValid()) return std::nullopt;
  return Place{c, base::stringMember(place, "address")};
}

}  // namespace

std::shared_ptr<LocationServices> LocationServices::shared() {
  static base::SandboxScoped<LocationServices> scoped;
  // The lambda calls new because make_shared cannot reach the private constructor.
  return scoped.get([] { return std::shared_ptr<LocationServices>(new LocationServices()); });
}

void LocationServices::requestWhenInUseAuthorization() {
  // Only an undecided status is answered; a later request changes nothing and posts nothing.
  if (status_ != LocationAuthorization::NotDetermined) return;
  setAuthorizationStatus(answerGrants_ ? LocationAuthorization::AuthorizedWhenInUse : LocationAuthorization::Denied);
}

void LocationServices::setAuthorizationStatus(LocationAuthorization status) {
  if (status == status_) return;
  status_ = status;
  base::NotificationCenter::defaultCenter().post(kDidChangeAuthorization, this);
}

std::optional<Location> LocationServices::currentLocation() const {
  std::optional<Coordinate> at = coordinate_;
  if (!at)
    if (auto place = settingPlace()) at = place->coordinate;
  if (!at) return std::nullopt;
  // The time is that of the call, so two calls for an unmoved device differ in timestamp.
  return Location{*at, kAccuracy, base::Clock::current().wallNow()};
}

// Permission is tested before the place, so a refusal wins when both are lacking. An undecided
// status also yields kErrorDenied here, which is why LocationManager and MapView return earlier in
// that state.
std::optional<Error> LocationServices::locatingError() const {
  if (!canLocate())
    return Error{kErrorDomain, kErrorDenied, "定位服务未开启或未获授权", "请在设置中允许本应用使用您的位置"};
  if (!currentLocation())
    return Error{kErrorDomain, kErrorLocationUnknown, "无法获取当前位置", "请确认所在位置可以定位，稍后再试"};
  return std::nullopt;
}

std::optional<std::string> LocationServices::addressNear(const Coordinate& coordinate) const {
  Place place;
  // A place that was set wins together with its address; even an empty address does not fall back
  // to the setting.
  if (coordinate_) {
    place = {*coordinate_, address_};
  } else if (auto fromSetting = settingPlace()) {
    place = *fromSetting;
  } else {
    return std::nullopt;
  }
  // Exactly 1000 m still counts as near. Permission plays no part in naming a place.
  if (place.address.empty() || !coordinate.isValid() || distanceBetween(place.coordinate, coordinate) > kPlaceRadius)
    return std::nullopt;
  return place.address;
}

void LocationServices::setCurrentLocation(const Coordinate& coordinate, const std::string& address) {
  coordinate_ = coordinate;
  address_ = address;
  base::NotificationCenter::defaultCenter().post(kDidMove, this);
}

}  // namespace media
