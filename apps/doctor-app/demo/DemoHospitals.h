#pragma once
// The hospital lists of the embedded demo server: real hospitals of a few regions
// (Resources/demo/hospitals.json, by region id), and the general list of the
// "getHospital" reply file for the other regions.

#include <filesystem>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}

class DemoHospitals {
 public:
  static constexpr const char* kRoute = "club/doctorApp.interface.php?command=getHospital";

  static void install(net::DemoServer& server);

  // The reply for the request's `province_id`: that region's hospitals when the table
  // has them, else `fallback` as it stands.
  static base::Value reply(const net::form::Pairs& parameters, const base::Value& byRegion, const base::Value& fallback);
};
