#pragma once
// A pin on a map: a place with a title and a subtitle.

#include <memory>
#include <string>

#include "media/Coordinate.h"

namespace media {

class PointAnnotation {
 public:
  static std::shared_ptr<PointAnnotation> create() { return std::make_shared<PointAnnotation>(); }

  Coordinate coordinate;
  std::string title;
  std::string subtitle;
};

}  // namespace media
