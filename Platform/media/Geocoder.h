#pragma once
// Turns a position into the name of the place (reverse geocoding). The device's
// own place is the one this stand-in knows; positions farther away find nothing.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "media/Coordinate.h"
#include "media/Error.h"
#include "media/Placemark.h"

namespace media {

class Geocoder : public std::enable_shared_from_this<Geocoder> {
 public:
  using Completion = std::function<void(std::vector<Placemark>, std::optional<Error>)>;

  static std::shared_ptr<Geocoder> create() { return std::shared_ptr<Geocoder>(new Geocoder()); }

  // Answers on the main queue: the places at `coordinate`, or an error when none is known.
  // A new request while one runs cancels the earlier one, whose completion is not called.
  void reverseGeocodeLocation(const Coordinate& coordinate, Completion completion);
  void cancelGeocode() { ++generation_; geocoding_ = false; }
  bool isGeocoding() const { return geocoding_; }

 private:
  Geocoder() = default;

  unsigned generation_ = 0;
  bool geocoding_ = false;
};

}  // namespace media
