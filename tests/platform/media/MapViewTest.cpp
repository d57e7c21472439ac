/*
 * Checks how a map view reports the user's position, shapes a region and keeps its pins. Device
 * state is driven through the shared location services or the sandbox settings, and the outcome is
 * read from a recording delegate or from the map itself. Location news arrives on the main run
 * loop, so a test changes the state, runs the pending work and then looks at what was recorded.
 */
#include "media/MapView.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "media/Error.h"
#include "media/LocationServices.h"
#include "media/MapViewDelegate.h"
#include "media/PointAnnotation.h"
#include "support/Sandbox.h"
#include "ui/InspectorLine.h"

using media::Coordinate;
using media::LocationAuthorization;
using media::LocationServices;
using media::MapView;

namespace {

struct MapEvents : media::MapViewDelegate {
  std::vector<Coordinate> fixes;
  std::vector<int> failures;
  int regionChanges = 0;
  void mapViewDidUpdateUserLocation(MapView&, const media::Location& l) override { fixes.push_back(l.coordinate); }
  void mapViewDidFailToLocateUser(MapView&, const media::Error& e) override { failures.push_back(e.code); }
  void mapViewRegionDidChange(MapView&, bool) override { ++regionChanges; }
};

struct MapViewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<MapView> map = MapView::create({0, 0, 320, 480});
  std::shared_ptr<MapEvents> events = std::make_shared<MapEvents>();
  MapViewTest() { map->setDelegate(events); }
  void runPending() { base::RunLoop::main().runPending(); }
};

TEST_F(MapViewTest, ShowingTheUserFollowsTheDeviceOnceAllowed) {
  sandbox.setSettings({{"Location", {{"latitude", 31.2304}, {"longitude", 121.4737}}}});
  map->setShowsUserLocation(true);
  runPending();
  EXPECT_TRUE(events->fixes.empty()) << "no answer from the user yet";
  // Showing the user is not enough to get a fix: the position was already in the settings, and it
  // is the answer to this request, delivered by the next run, that releases it.
  LocationServices::shared()->requestWhenInUseAuthorization();
  runPending();
  ASSERT_EQ(events->fixes.size(), 1u);
  EXPECT_EQ(events->fixes[0], (Coordinate{31.2304, 121.4737}));
  EXPECT_TRUE(map->userLocation());

  LocationServices::shared()->setCurrentLocation({31.24, 121.48}, "");
  runPending();
  ASSERT_EQ(events->fixes.size(), 2u);
  map->setShowsUserLocation(false);
  EXPECT_FALSE(map->userLocation());
  LocationServices::shared()->setCurrentLocation({31.25, 121.49}, "");
  runPending();
  EXPECT_EQ(events->fixes.size(), 2u);
}

TEST_F(MapViewTest, LocatingFailsWithCodeZeroWhenNowhereAndOneWhenRefused) {
  LocationServices::shared()->setAuthorizationStatus(LocationAuthorization::AuthorizedWhenInUse);
  map->setShowsUserLocation(true);
  runPending();
  EXPECT_EQ(events->failures, std::vector<int>{LocationServices::kErrorLocationUnknown});
  // The map is not told again to show the user: the change of status alone has to bring the
  // refusal to a map that is already locating.
  LocationServices::shared()->setAuthorizationStatus(LocationAuthorization::Denied);
  runPending();
  EXPECT_EQ(events->failures, (std::vector<int>{LocationServices::kErrorLocationUnknown, LocationServices::kErrorDenied}));
}

TEST_F(MapViewTest, RegionIsFittedToTheViewShape) {
  // The view is 320 by 480, so its height is 1.5 times its width: 0.01 degrees across become 0.01
  // * 480 / 320 = 0.015 degrees down.
  const media::CoordinateRegion asked{{39.9, 116.4}, {0.01, 0.01}};
  auto fitted = map->regionThatFits(asked);
  EXPECT_EQ(fitted.center, asked.center);
  EXPECT_DOUBLE_EQ(fitted.span.longitudeDelta, 0.01) << "the narrow side keeps the asked span";
  EXPECT_DOUBLE_EQ(fitted.span.latitudeDelta, 0.015) << "the tall side shows more";
  map->setRegion(asked, true);
  EXPECT_EQ(map->region(), fitted);
  EXPECT_EQ(events->regionChanges, 1);
  map->setCenterCoordinate({40, 116}, false);
  EXPECT_EQ(map->region().center, (Coordinate{40, 116}));
  EXPECT_DOUBLE_EQ(map->region().span.latitudeDelta, 0.015);
  EXPECT_EQ(MapView::create()->regionThatFits(asked), asked) << "a view without area changes nothing";
  // One side of the asked span is 300 degrees, so fitting it to this shape would take more than
  // 180 degrees of latitude; the result is held at 180.
  EXPECT_DOUBLE_EQ(map->regionThatFits({{0, 0}, {10, 300}}).span.latitudeDelta, 180) << "never past the poles";
}

TEST_F(MapViewTest, PinsAreKeptOnceEachAndShowInTheInspector) {
  auto pin = media::PointAnnotation::create();
  pin->coordinate = {39.9, 116.4};
  map->addAnnotation(pin);
  // Neither the second add of the same pin nor the null one may raise the count above 1.
  map->addAnnotation(pin);
  map->addAnnotation(nullptr);
  EXPECT_EQ(map->annotations().size(), 1u);
  map->setRegion({{39.9, 116.4}, {0.01, 0.01}}, false);
  ui::InspectorLine line;
  map->inspect(line);
  EXPECT_NE(line.format().find("center=39.9000,116.4000"), std::string::npos) << line.format();
  EXPECT_NE(line.format().find("pins=1"), std::string::npos) << line.format();
  map->removeAnnotation(pin);
  EXPECT_TRUE(map->annotations().empty());
}

}  // namespace
