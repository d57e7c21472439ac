#pragma once
// The device the application runs on: the system version that screens compare against
// to choose between older and newer behaviour.

#include <string>

namespace ui {

class Device {
 public:
  static Device& current();

  static constexpr const char* kDefaultSystemVersion = "9.0";

  const std::string& systemVersion() const { return systemVersion_; }
  // The leading number of the version, as the phone's floatValue reads "8.1.2" (8.1).
  double systemVersionNumber() const;
  void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
  void reset() { systemVersion_ = kDefaultSystemVersion; }

 private:
  Device() = default;
  std::string systemVersion_ = kDefaultSystemVersion;
};

}  // namespace ui
