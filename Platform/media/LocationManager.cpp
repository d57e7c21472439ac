/*
 * Passes the position held by LocationServices on to a delegate. Movement, an authorization change
 * and the start of updating all end in deliver, which chooses between a fix, a failure and
 * silence. Its force flag marks reports that skip the distance filter.
 */
#include "media/LocationManager.h"

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "media/LocationManagerDelegate.h"

namespace media {

std::shared_ptr<LocationManager> LocationManager::create() {
  std::shared_ptr<LocationManager> manager(new LocationManager());
  // Has to follow construction, because weak_from_this is empty until a shared_ptr owns the
  // manager.
  manager->observe();
  return manager;
}

LocationManager::~LocationManager() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void LocationManager::observe() {
  auto& center = base::NotificationCenter::defaultCenter();
  std::weak_ptr<LocationManager> weak = weak_from_this();
  center.addObserver(weak, LocationServices::kDidMove, [weak](const base::Notification&) {
    if (auto self = weak.lock()) self->deliver(false);
  });
  center.addObserver(weak, LocationServices::kDidChangeAuthorization, [weak](const base::Notification&) {
    auto self = weak.lock();
    if (!self) return;
    // The status goes out even when updating is off; deliver makes that check for itself.
    if (auto delegate = self->delegate_.lock())
      delegate->locationManagerDidChangeAuthorizationStatus(*self, authorizationStatus());
    self->deliver(true);
  });
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
  delegate_ = std::move(delegate);
  // The delegate is looked up when the block runs, so after two quick calls the later delegate is
  // told twice and the earlier one not at all.
  base::dispatch::async(base::dispatch::mainQueue(), [weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock())
      delegate->locationManagerDidChangeAuthorizationStatus(*self, authorizationStatus());
  });
}

void LocationManager::startUpdatingLocation() {
  updating_ = true;
  base::dispatch::async(base::dispatch::mainQueue(), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->deliver(true);
  });
}

void LocationManager::deliver(bool force) {
  if (!updating_) return;
  auto services = LocationServices::shared();
  // Still waiting for the user's answer: nothing to say yet.
  if (services->enabled() && services->authorizationStatus() == LocationAuthorization::NotDetermined) return;
  auto delegate = delegate_.lock();
  if (auto error = services->locatingError()) {
    // A place that is merely unknown is reported when asked for, not on every change.
    if (delegate && (force || error->code == LocationServices::kErrorDenied))
      delegate->locationManagerDidFailWithError(*this, *error);
    return;
  }
  // locatingError has just found a position, so the fix can be dereferenced below.
  auto fix = services->currentLocation();
  // Distance counts from the last delivered fix, so small moves add up: with a filter of 100, a
  // move of 60 m is silent and another 60 m in the same direction reports.
  if (!force && location_ && distanceFilter_ > 0 && distanceBetween(location_->coordinate, fix->coordinate) < distanceFilter_)
    return;
  location_ = fix;
  if (delegate) delegate->locationManagerDidUpdateLocations(*this, {*fix});
}

}  // namespace media
