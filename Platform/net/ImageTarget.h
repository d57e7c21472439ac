#pragma once
// Something that shows a picture the image loader hands over: the ui layer's image
// views and buttons.

#include "net/Picture.h"

namespace net {

class ImageTarget {
 public:
  virtual ~ImageTarget() = default;
  virtual void showPicture(const Picture& picture) = 0;
};

}  // namespace net
