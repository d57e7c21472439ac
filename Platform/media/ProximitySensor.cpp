/*
 * Keeps the latest reading even while monitoring is off, but posts a change only while it is on,
 * so switching it on later shows the current state without a notification.
 */
#include "media/ProximitySensor.h"

#include "base/NotificationCenter.h"
#include "base/SandboxScoped.h"

namespace media {

std::shared_ptr<ProximitySensor> ProximitySensor::shared() {
  static base::SandboxScoped<ProximitySensor> scoped;
  return scoped.get([] { return std::shared_ptr<ProximitySensor>(new ProximitySensor()); });
}

void ProximitySensor::setHasProximitySensor(bool has) {
  hasSensor_ = has;
  // Getting a sensor back does not resume monitoring; it has to be enabled again.
  if (!has) monitoring_ = false;
}

void ProximitySensor::setProximityReading(bool near) {
  if (near == near_) return;
  near_ = near;
  if (monitoring_) base::NotificationCenter::defaultCenter().post(kStateDidChange, this);
}

}  // namespace media
