/*
 * Checks how a LocationManager reports places, refusals and movement, and how a Geocoder names a
 * place. The device's position comes from the sandbox settings or from LocationServices, which
 * also holds the permission and the on/off switch for the managers. Reports and geocoding answers
 * arrive through the main loop, so a test acts, calls runPending() and then reads what `Events` or
 * its own callback has stored. The fixture sets the place before it attaches the delegate and
 * leaves permission undetermined; tests that need another status set or request it.
 */
#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "media/Error.h"
#include "media/Geocoder.h"
#include "media/LocationManager.h"
#include "media/LocationManagerDelegate.h"
#include "media/LocationServices.h"
#include "support/Sandbox.h"

using media::Coordinate;
using media::LocationAuthorization;
using media::LocationManager;
using media::LocationServices;

namespace {

// Beijing, near the Forbidden City.
const Coordinate kHere{39.9163, 116.3972};

// Appends each report, so the tests can check how many came as well as what they held. Of an error
// only the code is kept.
struct Events : media::LocationManagerDelegate {
  std::vector<LocationAuthorization> statuses;
  std::vector<media::Location> fixes;
  std::vector<int> errors;
  void locationManagerDidUpdateLocations(LocationManager&, const std::vector<media::Location>& l) override {
    fixes.insert(fixes.end(), l.begin(), l.end());
  }
  void locationManagerDidFailWithError(LocationManager&, const media::Error& e) override { errors.push_back(e.code); }
  void locationManagerDidChangeAuthorizationStatus(LocationManager&, LocationAuthorization s) override {
    statuses.push_back(s);
  }
};

struct LocationTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<LocationManager> manager = LocationManager::create();
  std::shared_ptr<Events> events = std::make_shared<Events>();

  LocationTest() {
    // The address is what reverse geocoding later returns as the name of this place.
    sandbox.setSettings({{"Location", {{"latitude", kHere.latitude}, {"longitude", kHere.longitude}, {"address", "北京市东城区景山前街4号"}}}});
    manager->setDelegate(events);
  }
  void runPending() { base::RunLoop::main().runPending(); }
};

TEST_F(LocationTest, AskingPermissionThenUpdatingDeliversTheSettingsPlace) {
  runPending();
  EXPECT_EQ(events->statuses, std::vector<LocationAuthorization>{LocationAuthorization::NotDetermined})
      << "the delegate hears the status once it is set";
  manager->setDistanceFilter(5);
  manager->setDesiredAccuracy(LocationManager::kAccuracyBestForNavigation);
  // Starting before the user has answered is neither a failure nor lost: the request waits, and
  // the permission given below brings the fix without a second start.
  manager->startUpdatingLocation();
  runPending();
  EXPECT_TRUE(events->fixes.empty()) << "nothing until the user has answered";
  EXPECT_TRUE(events->errors.empty());

  manager->requestWhenInUseAuthorization();
  runPending();
  EXPECT_EQ(events->statuses.back(), LocationAuthorization::AuthorizedWhenInUse);
  ASSERT_EQ(events->fixes.size(), 1u);
  EXPECT_EQ(events->fixes[0].coordinate, kHere);
  EXPECT_EQ(manager->location()->coordinate, kHere);
}

TEST_F(LocationTest, MovesBeyondTheDistanceFilterAreReportedAndSmallerOnesAreNot) {
  auto services = LocationServices::shared();
  services->setAuthorizationStatus(LocationAuthorization::AuthorizedWhenInUse);
  manager->setDistanceFilter(100);
  manager->startUpdatingLocation();
  runPending();
  // The first fix is reported whatever the filter says, since there is no earlier one to measure
  // from.
  ASSERT_EQ(events->fixes.size(), 1u);
  services->setCurrentLocation({kHere.latitude + 0.0005, kHere.longitude}, "");  // about 55 m north
  runPending();
  EXPECT_EQ(events->fixes.size(), 1u);
  // A degree of latitude is about 111 km, so this is some 222 m from the first fix and 167 m from
  // the skipped position, beyond 100 m by either measure.
  services->setCurrentLocation({kHere.latitude + 0.002, kHere.longitude}, "");  // about 220 m north
  runPending();
  ASSERT_EQ(events->fixes.size(), 2u);
  EXPECT_DOUBLE_EQ(events->fixes[1].coordinate.latitude, kHere.latitude + 0.002);
  manager->stopUpdatingLocation();
  // Going back is again a move of about 222 m, which would pass the filter, so the silence comes
  // from the stop.
  services->setCurrentLocation(kHere, "");
  runPending();
  EXPECT_EQ(events->fixes.size(), 2u) << "a stopped manager reports nothing";
}

TEST_F(LocationTest, RefusedOrSwitchedOffOrNowhereFails) {
  struct Case {
    const char* name;
    bool enabled;
    LocationAuthorization status;
    bool knowsPlace;
    int error;
  };
  const Case cases[] = {
      {"denied", true, LocationAuthorization::Denied, true, LocationServices::kErrorDenied},
      {"restricted", true, LocationAuthorization::Restricted, true, LocationServices::kErrorDenied},
      {"switched off", false, LocationAuthorization::AuthorizedWhenInUse, true, LocationServices::kErrorDenied},
      {"no place known", true, LocationAuthorization::AuthorizedAlways, false, LocationServices::kErrorLocationUnknown},
  };
  for (const auto& c : cases) {
    // The fixture's sandbox knows a place, so the "no place known" case depends on a fresh one
    // without a Location setting. It also keeps the status and switch of one case out of the next.
    testing_support::Sandbox fresh;
    if (c.knowsPlace) fresh.setSettings({{"Location", {{"latitude", 30.0}, {"longitude", 120.0}}}});
    auto services = LocationServices::shared();
    services->setEnabled(c.enabled);
    services->setAuthorizationStatus(c.status);
    auto m = LocationManager::create();
    auto e = std::make_shared<Events>();
    m->setDelegate(e);
    m->startUpdatingLocation();
    base::RunLoop::main().runPending();
    EXPECT_TRUE(e->fixes.empty()) << c.name;
    // Exactly one error per start. Being switched off gives the same code as being denied, even
    // though the app has permission.
    EXPECT_EQ(e->errors, std::vector<int>{c.error}) << c.name;
    EXPECT_EQ(LocationManager::locationServicesEnabled(), c.enabled) << c.name;
  }
}

TEST_F(LocationTest, ReverseGeocodingNamesTheDevicePlaceOnlyNearIt) {
  auto geocoder = media::Geocoder::create();
  std::vector<media::Placemark> found;
  std::optional<media::Error> error;
  // Writes both results on each answer, so a success clears an older error and a failure clears
  // the older place. The captured locals must outlive the request, which is why each one is
  // followed by runPending().
  auto remember = [&](std::vector<media::Placemark> p, std::optional<media::Error> e) {
    found = std::move(p);
    error = std::move(e);
  };
  geocoder->reverseGeocodeLocation({kHere.latitude + 0.005, kHere.longitude}, remember);  // about 550 m away
  EXPECT_TRUE(geocoder->isGeocoding());
  EXPECT_TRUE(found.empty()) << "the answer comes later, on the main queue";
  runPending();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "北京市东城区景山前街4号");
  EXPECT_FALSE(error);
  EXPECT_FALSE(geocoder->isGeocoding());

  geocoder->reverseGeocodeLocation({31.23, 121.47}, remember);  // Shanghai
  runPending();
  EXPECT_TRUE(found.empty());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, LocationServices::kErrorGeocodeFoundNoResult);

  // The two callbacks add different amounts, so the total tells which ran: 1 for the first, 10 for
  // the second, 11 for both.
  int calls = 0;
  geocoder->reverseGeocodeLocation(kHere, [&](auto, auto) { ++calls; });
  geocoder->reverseGeocodeLocation(kHere, [&](auto, auto) { calls += 10; });
  runPending();
  EXPECT_EQ(calls, 10) << "a new request replaces the one still running";
  geocoder->reverseGeocodeLocation(kHere, [&](auto, auto) { ++calls; });
  // A cancelled request does not call back at all, not even with an error, so the total stays at
  // 10.
  geocoder->cancelGeocode();
  runPending();
  EXPECT_EQ(calls, 10);
}

}  // namespace
