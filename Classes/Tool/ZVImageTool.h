#pragma once
// Pictures of the bundle by name, with the "_os7" variant on systems below 8 where the
// bundle has one.

#include <memory>
#include <string>

namespace ui {
class Image;
}

class ZVImageTool {
 public:
  static std::shared_ptr<const ui::Image> imageWithName(const std::string& name);
};
