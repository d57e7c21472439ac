/*
 * Keeps a map's region, pins and user position, and tells the delegate about region changes, fixes
 * and failures. New regions and new centres both pass through setRegion, which fits the span to
 * the view before storing it. Showing the user's location subscribes to the LocationServices
 * notifications, and each of them runs locate, as does one queued call at the start.
 */
#include "media/MapView.h"

#include <algorithm>
#include <cstdio>

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "media/LocationServices.h"
#include "media/MapViewDelegate.h"
#include "media/PointAnnotation.h"
#include "ui/InspectorLine.h"

namespace media {

namespace {
// Rounds to four decimals, so 12.34567 becomes 12.3457.
std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}
}  // namespace

std::shared_ptr<MapView> MapView::create(ui::Rect frame) { return std::make_shared<MapView>(frame); }

MapView::MapView(ui::Rect frame) : ui::View(frame) {}

MapView::~MapView() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void MapView::observe() {
  // Registration happens once and lasts until destruction. While the location is hidden,
  // notifications still arrive and locate drops them, so switching on again must not add a second
  // pair.
  if (observing_) return;
  observing_ = true;
  std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
  auto again = [weak](const base::Notification&) {
    if (auto self = weak.lock()) self->locate();
  };
  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(weak, LocationServices::kDidMove, again);
  center.addObserver(weak, LocationServices::kDidChangeAuthorization, again);
}

void MapView::setShowsUserLocation(bool shows) {
  if (shows == showsUserLocation_) return;
  showsUserLocation_ = shows;
  if (!shows) {
    // Clears the fix so that userLocation does not give an old position while the location is
    // hidden.
    userLocation_.reset();
    return;
  }
  observe();
  // Queued so that the delegate is not called from inside this setter, and one set right
  // afterwards still hears the first result.
  base::dispatch::async(base::dispatch::mainQueue(), [weak = std::weak_ptr<View>(shared_from_this())] {
    if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->locate();
  });
}

void MapView::locate() {
  if (!showsUserLocation_) return;
  auto services = LocationServices::shared();
  // The map asks for permission itself only through a location manager; until then it waits.
  if (services->enabled() && services->authorizationStatus() == LocationAuthorization::NotDetermined) return;
  auto delegate = delegate_.lock();
  // A failure leaves the previous fix in userLocation_.
  if (auto error = services->locatingError()) {
    if (delegate) delegate->mapViewDidFailToLocateUser(*this, *error);
    return;
  }
  auto fix = services->currentLocation();
  userLocation_ = fix;
  if (delegate) delegate->mapViewDidUpdateUserLocation(*this, *fix);
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
  const double w = bounds().width(), h = bounds().height();
  // Without area there is nothing to divide by, so the span stays as asked.
  if (w <= 0 || h <= 0) return region;
  // Degrees per point on the tighter axis; taking the larger keeps the whole requested span
  // visible. A 200 by 100 view asked for 10 by 10 degrees gets max(0.05, 0.1) = 0.1, so latitude
  // stays 10 and longitude widens to 20.
  const double perPoint = std::max(region.span.longitudeDelta / w, region.span.latitudeDelta / h);
  CoordinateRegion fitted = region;
  // The caps are the whole globe. A 100 by 200 view asked for all of it would need 720 degrees of
  // latitude and gets 180, so here the two axes no longer share one scale.
  fitted.span.latitudeDelta = std::min(180.0, perPoint * h);
  fitted.span.longitudeDelta = std::min(360.0, perPoint * w);
  return fitted;
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
  region_ = regionThatFits(region);
  if (auto delegate = delegate_.lock()) delegate->mapViewRegionDidChange(*this, animated);
}

void MapView::setCenterCoordinate(const Coordinate& center, bool animated) {
  // The stored span is fitted again, which changes it if the view has taken another shape since.
  setRegion({center, region_.span}, animated);
}

void MapView::addAnnotation(const std::shared_ptr<PointAnnotation>& annotation) {
  // Pointers are compared, so the same object is kept once, while two pins at one coordinate both
  // stay.
  if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) return;
  annotations_.push_back(annotation);
}

void MapView::removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation) {
  std::erase(annotations_, annotation);
}

void MapView::inspect(ui::InspectorLine& line) const {
  line.value("center", degrees(region_.center.latitude) + "," + degrees(region_.center.longitude));
  line.value("span", degrees(region_.span.latitudeDelta) + "," + degrees(region_.span.longitudeDelta));
  line.value("pins", std::to_string(annotations_.size()));
  if (showsUserLocation_) line.state("showsUserLocation");
  if (userLocation_)
    line.value("user", degrees(userLocation_->coordinate.latitude) + "," + degrees(userLocation_->coordinate.longitude));
}

}  // namespace media
