#pragma once
// A map in one of two modes. Send mode follows the device's position, names the place by
// reverse geocoding, and its send button (enabled once a place is found) hands latitude,
// longitude and place name to the delegate, then pops. View mode centres the map on a
// given place with a pin, nothing more. Both are pushed on the chat's navigation stack.

#include <memory>
#include <optional>
#include <string>

#include "Tool/AllocDeallocViewController.h"
#include "media/Coordinate.h"
#include "media/LocationManagerDelegate.h"
#include "media/MapViewDelegate.h"

namespace media {
class Geocoder;
class LocationManager;
class MapView;
class PointAnnotation;
}  // namespace media
namespace ui {
class BarButtonItem;
class Button;
}  // namespace ui

class LocationViewDelegate {
 public:
  virtual ~LocationViewDelegate() = default;
  virtual void sendLocationLatitude(double latitude, double longitude, const std::string& address) = 0;
};

class LocationViewController : public AllocDeallocViewController,
                               public media::MapViewDelegate,
                               public media::LocationManagerDelegate {
 public:
  // The region shown around the place, in degrees each way (before it is fitted to the map).
  static constexpr double kSpan = 0.01;
  static constexpr double kDistanceFilter = 5;

  // Send mode.
  LocationViewController() = default;
  // View mode for `location`.
  explicit LocationViewController(media::Coordinate location) : isSendLocation_(false), location_(location) {}

  // One shared screen in send mode, made once.
  static std::shared_ptr<LocationViewController> defaultLocation();

  void setDelegate(std::weak_ptr<LocationViewDelegate> delegate) { delegate_ = std::move(delegate); }
  bool isSendLocation() const { return isSendLocation_; }
  const media::Coordinate& currentLocationCoordinate() const { return currentLocationCoordinate_; }
  const std::string& addressString() const { return addressString_; }

  void viewDidLoad() override;
  void startLocation();
  void removeToLocation(const media::Coordinate& coordinate);
  void createAnnotationWithCoords(const media::Coordinate& coordinate);
  void sendLocation();

  void mapViewDidUpdateUserLocation(media::MapView& mapView, const media::Location& location) override;
  void mapViewDidFailToLocateUser(media::MapView& mapView, const media::Error& error) override;
  void locationManagerDidChangeAuthorizationStatus(media::LocationManager& manager,
                                                   media::LocationAuthorization status) override;

 private:
  void goBack();

  bool isSendLocation_ = true;
  media::Coordinate location_;
  media::Coordinate currentLocationCoordinate_;
  std::string addressString_;
  std::weak_ptr<LocationViewDelegate> delegate_;
  std::shared_ptr<media::MapView> mapView_;
  std::shared_ptr<media::PointAnnotation> annotation_;
  std::shared_ptr<media::LocationManager> locationManager_;
  std::shared_ptr<media::Geocoder> geocoder_;
  std::shared_ptr<ui::BarButtonItem> sendItem_;
};
