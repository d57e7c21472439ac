/*
 * Checks the map screen in its two modes: without a place it finds the device's position and
 * offers to send it, with a place it just shows that place. Each test sets the shared location
 * service first, then pushes the screen over a root controller and lets it settle. Results are
 * read from the map's pins and region, the send button, the alerts and a delegate that keeps what
 * was sent. The location service is one shared object, so the fixture puts its switch and
 * permission back before each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ChatFixture.h"
#include "Messaging/LocationViewController.h"
#include "media/LocationServices.h"
#include "media/MapView.h"
#include "media/PointAnnotation.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace messaging_test {
namespace {

using media::Coordinate;

// Latitude comes first; 121 could not be a latitude, which ends at 90.
constexpr Coordinate kHospital{31.2304, 121.4737};

// Collects what the screen sends, so a test can check both the values and that nothing was sent at
// all.
struct SentPlaces : LocationViewDelegate {
  struct Place {
    double latitude, longitude;
    std::string address;
  };
  std::vector<Place> sent;
  void sendLocationLatitude(double latitude, double longitude, const std::string& address) override {
    sent.push_back({latitude, longitude, address});
  }
};

class LocationTest : public ChatFixture {
 protected:
  std::shared_ptr<SentPlaces> delegate = std::make_shared<SentPlaces>();
  std::shared_ptr<LocationViewController> screen;

  LocationTest() {
    auto services = media::LocationServices::shared();
    // Needed because one test denies the permission on this same shared service.
    services->setEnabled(true);
    services->setAuthorizationStatus(media::LocationAuthorization::AuthorizedWhenInUse);
  }

  // The screen pushed over a root, in send mode without a place, else in view mode.
  void push(std::optional<Coordinate> place = std::nullopt, bool wait = true) {
    // Each call builds a new screen and navigation stack, so a test may push several times in a
    // row. The delegate is set before hosting, ahead of anything the screen does on load.
    screen = place ? AllocDeallocViewController::create<LocationViewController>(*place)
                   : AllocDeallocViewController::create<LocationViewController>();
    screen->setDelegate(delegate);
    navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
    harness->host(navigation);
    navigation->pushViewController(screen, false);
    // Without the wait, a test can see the screen before its position has been worked out.
    if (wait) settle();
  }
  std::shared_ptr<media::MapView> map() const { return harness->find<media::MapView>(); }
  std::shared_ptr<ui::Button> sendButton() const { return std::dynamic_pointer_cast<ui::Button>(harness->find("发送")); }
  bool sendEnabled() const {
    auto item = screen->navigationItem()->rightBarButtonItem();
    // Both the bar item and the button inside it must be enabled. The button is looked up by its
    // title, and the checks before each use stop at a null.
    return item && item->isEnabled() && sendButton() && sendButton()->isEnabled();
  }
  // The pins on the map.
  std::vector<Coordinate> pins() const {
    std::vector<Coordinate> out;
    for (const auto& pin : map()->annotations()) out.push_back(pin->coordinate);
    return out;
  }
  void expectShownAt(Coordinate place) {
    // Comparing the whole list also catches an old pin left behind after a move.
    EXPECT_EQ(pins(), (std::vector<Coordinate>{place}));
    const auto region = map()->region();
    EXPECT_EQ(region.center, place);
    // The 0.01° square widened along the map's long side.
    EXPECT_DOUBLE_EQ(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.01);
    // Exact equality holds because the map should have fitted the same 0.01 square to its own
    // shape.
    EXPECT_EQ(region, map()->regionThatFits({place, {0.01, 0.01}}));
  }
};

TEST_F(LocationTest, SendModeWaitsForANamedPlaceThenSendsItAndLeaves) {
  media::LocationServices::shared()->setCurrentLocation(kHospital, "示例市第一人民医院");
  // Not settled on purpose, to see the send item while it is still disabled.
  push(std::nullopt, false);
  EXPECT_EQ(screen->title(), "位置信息");
  EXPECT_TRUE(map()->showsUserLocation());
  auto send = screen->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(send);
  EXPECT_FALSE(send->isEnabled()) << "nothing to send before a place is found";
  settle();
  ASSERT_TRUE(sendButton());
  EXPECT_TRUE(sendEnabled());
  EXPECT_FALSE(harness->shows("正在定位..."));
  expectShownAt(kHospital);

  // The device moves: the pin moves with it, still one.
  const Coordinate nearby{31.2330, 121.4760};
  media::LocationServices::shared()->setCurrentLocation(nearby, "示例市人民广场");
  settle();
  expectShownAt(nearby);

  ASSERT_TRUE(harness->tap(sendButton())) << harness->lastError();
  settle();
  ASSERT_EQ(delegate->sent.size(), 1u);
  EXPECT_EQ(delegate->sent[0].latitude, nearby.latitude);
  EXPECT_EQ(delegate->sent[0].longitude, nearby.longitude);
  EXPECT_EQ(delegate->sent[0].address, "示例市人民广场");
  EXPECT_NE(harness->topViewController(), screen) << "sending closes the map";
}

// A position alone is not enough: without an address there is no pin, the progress text stays and
// sending is disabled.
TEST_F(LocationTest, APlaceWithoutANameLeavesNothingToSend) {
  media::LocationServices::shared()->setCurrentLocation(kHospital, "");
  push();
  EXPECT_FALSE(sendEnabled());
  EXPECT_TRUE(pins().empty());
  EXPECT_TRUE(harness->shows("正在定位...")) << "still waiting for a place";
}

TEST_F(LocationTest, NoPlaceFoundShowsWhyAndSendsNothing) {
  // Positioning on, but nowhere known.
  push();
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->title(), "");
  EXPECT_EQ(harness->alerts()[0]->message(), "请确认所在位置可以定位，稍后再试");
  EXPECT_EQ(harness->alerts()[0]->buttonTitleAtIndex(0), "确定");
  EXPECT_FALSE(harness->shows("正在定位...")) << "the progress overlay goes";
  EXPECT_FALSE(sendEnabled());
  // Dismissed here, or the check for no alerts after the second push would count this one.
  ASSERT_TRUE(harness->pressAlertButton("确定"));

  // Refused positioning is told by the map, not by this screen's alert.
  media::LocationServices::shared()->setAuthorizationStatus(media::LocationAuthorization::Denied);
  push();
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_FALSE(sendEnabled());
}

TEST_F(LocationTest, ViewModeShowsThePlaceWithAPinAndNoSendButton) {
  // The device is placed elsewhere, so a pin at the given place can't have come from positioning.
  media::LocationServices::shared()->setCurrentLocation({39.9, 116.4}, "别处");
  push(kHospital);
  EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
  EXPECT_FALSE(map()->showsUserLocation());
  EXPECT_FALSE(harness->shows("正在定位..."));
  expectShownAt(kHospital);
}

TEST_F(LocationTest, APlaceOffTheEarthIsRefusedNotShown) {
  // One bad value of each kind: latitude 95 is past 90, longitude 200 is past 180, and NaN
  // compares false with every bound, so a test for "too small or too large" alone would let it
  // through.
  for (const Coordinate place : {Coordinate{95, 121}, Coordinate{31, 200}, Coordinate{NAN, 0}}) {
    SCOPED_TRACE(std::to_string(place.latitude) + "," + std::to_string(place.longitude));
    push(place);
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->message(), "无法显示该位置");
    EXPECT_TRUE(pins().empty());
    // Must be closed before the next place, as each round expects exactly one alert.
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
}

TEST_F(LocationTest, LeavingByTheBackButtonSendsNothing) {
  media::LocationServices::shared()->setCurrentLocation(kHospital, "示例市第一人民医院");
  push();
  // Proves that there was a place ready to send, so the empty list below is due to leaving and not
  // to a failed search.
  ASSERT_TRUE(sendEnabled());
  ASSERT_TRUE(harness->tap("返回")) << harness->lastError();
  settle();
  EXPECT_NE(harness->topViewController(), screen);
  EXPECT_TRUE(delegate->sent.empty());
}

}  // namespace
}  // namespace messaging_test
