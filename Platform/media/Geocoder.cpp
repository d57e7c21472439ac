/*
 * Answers a reverse-geocoding request from the main queue, using the one place LocationServices
 * knows, and lets a counter decide whether a queued answer still counts.
 */
#include "media/Geocoder.h"

#include "base/Dispatch.h"
#include "media/LocationServices.h"

namespace media {

void Geocoder::reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) {
  const unsigned generation = ++generation_;
  geocoding_ = true;
  // The completion keeps the geocoder alive, as a running request does on the phone.
  base::dispatch::async(base::dispatch::mainQueue(), [self = shared_from_this(), generation, coordinate,
                                                      completion = std::move(completion)] {
    // Two requests in a row capture 1 and 2, so the first finds 2 here and drops out. It leaves
    // geocoding_ alone, which now belongs to the newer request.
    if (generation != self->generation_) return;
    self->geocoding_ = false;
    if (!completion) return;
    if (auto name = LocationServices::shared()->addressNear(coordinate))
      completion({Placemark{coordinate, *name}}, std::nullopt);
    else
      completion({}, Error{LocationServices::kErrorDomain, LocationServices::kErrorGeocodeFoundNoResult,
                           "No place was found for the location.", ""});
  });
}

}  // namespace media
