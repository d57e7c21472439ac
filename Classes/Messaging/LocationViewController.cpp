/*
 * Shows a map that either picks the device's position for sending or displays a given one. In send
 * mode each position from the map goes through the geocoder, and only a named place reaches
 * removeToLocation, which moves the pin and enables the send button. In view mode viewDidLoad
 * calls removeToLocation directly, with no geocoding. The coordinate and address kept along the
 * way are what sendLocation hands to the delegate.
 */
#include "Messaging/LocationViewController.h"

#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/LocalizedStrings.h"
#include "media/Geocoder.h"
#include "media/LocationManager.h"
#include "media/LocationServices.h"
#include "media/MapView.h"
#include "media/PointAnnotation.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace locationKeys = MessagingKeys::Location;
namespace locationTexts = MessagingTexts::Location;

}  // namespace

// The static is made on the first call and lives until the program ends, so every caller gets the
// same screen, along with the coordinate, address and delegate left from its last use.
std::shared_ptr<LocationViewController> LocationViewController::defaultLocation() {
  static const std::shared_ptr<LocationViewController> shared = AllocDeallocViewController::create<LocationViewController>();
  return shared;
}

void LocationViewController::viewDidLoad() {
  AllocDeallocViewController::viewDidLoad();
  setTitle(base::localizedString(locationKeys::kTitleKey));
  auto self = selfAs<LocationViewController>();

  auto back = ui::Button::create(ui::Button::Type::Custom, {0, 0, 44, 44});
  back->setImage(ui::Image::named(locationKeys::kBackImage));
  back->setAccessibilityLabel(locationTexts::kBackLabel);
  back->addTarget(self, &LocationViewController::goBack, ui::Control::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(back));

  mapView_ = media::MapView::create(view()->bounds());
  mapView_->setMapType(media::MapView::MapType::Standard);
  mapView_->setZoomEnabled(true);
  // The controller owns the map, so the map is given only a weak pointer back.
  mapView_->setDelegate(std::weak_ptr<media::MapViewDelegate>(self));
  view()->addSubview(mapView_);

  if (isSendLocation_) {
    mapView_->setShowsUserLocation(true);
    auto send = ui::Button::create(ui::Button::Type::Custom, {0, 0, 60, 44});
    send->setTitle(base::localizedString(locationKeys::kSendKey));
    send->setTitleColor(ui::Color::rgb255(32, 134, 158));
    send->setTitleColor(ui::Color::whiteColor(), ui::Control::Highlighted);
    send->addTarget(self, &LocationViewController::sendLocation, ui::Control::TouchUpInside);
    sendItem_ = ui::BarButtonItem::createWithCustomView(send);
    // The bar item and the button inside it each have their own enabled state, so both are set;
    // enable() later changes them together.
    sendItem_->setEnabled(false);
    send->setEnabled(false);
    navigationItem()->setRightBarButtonItem(sendItem_);
    startLocation();
  } else {
    // The map must exist by now, because removeToLocation sets its region and pin.
    removeToLocation(location_);
  }
}

namespace {

// A null item is ignored, and an item without a button as its custom view has only its own state
// changed.
void enable(const std::shared_ptr<ui::BarButtonItem>& item, bool enabled) {
  if (!item) return;
  item->setEnabled(enabled);
  if (auto view = item->customView()) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) button->setEnabled(enabled);
  }
}

}  // namespace

// The manager is kept in a member so that it outlives this call and can report authorization
// changes. The send button is disabled again here, so a restarted search cannot send before a new
// place is found.
void LocationViewController::startLocation() {
  if (media::LocationManager::locationServicesEnabled()) {
    locationManager_ = media::LocationManager::create();
    locationManager_->setDelegate(weakSelf<LocationViewController>());
    locationManager_->setDistanceFilter(kDistanceFilter);
    locationManager_->setDesiredAccuracy(media::LocationManager::kAccuracyBestForNavigation);
    locationManager_->requestWhenInUseAuthorization();
  }
  if (isSendLocation_) enable(sendItem_, false);
  UIViewControllerHUD::showHudInView(*this, view(), base::localizedString(locationKeys::kLocatingKey));
}

void LocationViewController::locationManagerDidChangeAuthorizationStatus(media::LocationManager& manager,
                                                                         media::LocationAuthorization status) {
  if (status == media::LocationAuthorization::NotDetermined) manager.requestWhenInUseAuthorization();
}

// One geocoder serves all positions, created at the first. The completion holds the controller
// weakly, as the controller owns the geocoder, and carries its own copy of the coordinate so that
// name and pin belong to the same position.
void LocationViewController::mapViewDidUpdateUserLocation(media::MapView&, const media::Location& location) {
  if (!geocoder_) geocoder_ = media::Geocoder::create();
  std::weak_ptr<LocationViewController> weak = weakSelf<LocationViewController>();
  const media::Coordinate coordinate = location.coordinate;
  geocoder_->reverseGeocodeLocation(coordinate, [weak, coordinate](std::vector<media::Placemark> places,
                                                                   std::optional<media::Error> error) {
    auto self = weak.lock();
    // No place named: wait for the next position.
    if (!self || error || places.empty()) return;
    self->addressString_ = places.front().name;
    self->removeToLocation(coordinate);
  });
}

// The progress display goes away for every error, but an alert appears only for an unknown
// location.
void LocationViewController::mapViewDidFailToLocateUser(media::MapView&, const media::Error& error) {
  UIViewControllerHUD::hideHud(*this);
  if (error.code != media::LocationServices::kErrorLocationUnknown) return;
  auto alert = ui::AlertView::create("", error.recoverySuggestion, {}, locationTexts::kAlertButton);
  alert->show();
}

// Both modes end up here once a place is known. The progress display is hidden before the validity
// check, so it also goes away when the place is refused. A refused place returns before anything
// is stored, which keeps the previous coordinate, region and pin.
void LocationViewController::removeToLocation(const media::Coordinate& coordinate) {
  UIViewControllerHUD::hideHud(*this);
  if (!coordinate.isValid()) {
    // A place off the earth (a message that says so) is not shown, let alone sent.
    auto alert = ui::AlertView::create("", locationTexts::kInvalidPlace, {}, locationTexts::kAlertButton);
    alert->show();
    return;
  }
  currentLocationCoordinate_ = coordinate;
  mapView_->setRegion(mapView_->regionThatFits({coordinate, {kSpan, kSpan}}), true);
  if (isSendLocation_) enable(sendItem_, true);
  createAnnotationWithCoords(coordinate);
}

// A single annotation is reused, so the map never holds more than one pin from here. It is taken
// off the map before its coordinate changes and added again afterwards.
void LocationViewController::createAnnotationWithCoords(const media::Coordinate& coordinate) {
  if (annotation_)
    mapView_->removeAnnotation(annotation_);
  else
    annotation_ = media::PointAnnotation::create();
  annotation_->coordinate = coordinate;
  mapView_->addAnnotation(annotation_);
}

// The delegate gets the place before the screen is popped; without a delegate the screen just
// closes.
void LocationViewController::sendLocation() {
  if (auto delegate = delegate_.lock())
    delegate->sendLocationLatitude(currentLocationCoordinate_.latitude, currentLocationCoordinate_.longitude,
                                   addressString_);
  goBack();
}

void LocationViewController::goBack() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
