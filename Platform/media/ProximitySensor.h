#pragma once
// The device's proximity sensor, which tells whether the phone is held to the ear.
// Monitoring only switches on when the device has a sensor; while it is on, every
// change of the reading is posted as kStateDidChange.

#include <memory>

namespace media {

class ProximitySensor {
 public:
  static constexpr const char* kStateDidChange = "DeviceProximityStateDidChangeNotification";

  static std::shared_ptr<ProximitySensor> shared();

  void setProximityMonitoringEnabled(bool enabled) { monitoring_ = enabled && hasSensor_; }
  bool isProximityMonitoringEnabled() const { return monitoring_; }
  // Whether something is close to the sensor; always false while monitoring is off.
  bool proximityState() const { return monitoring_ && near_; }

  // Settable state: whether there is a sensor (there is by default), and what it reads.
  void setHasProximitySensor(bool has);
  void setProximityReading(bool near);

 private:
  ProximitySensor() = default;

  bool hasSensor_ = true;
  bool monitoring_ = false;
  bool near_ = false;
};

}  // namespace media
