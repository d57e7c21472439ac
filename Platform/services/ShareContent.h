#pragma once
// What is shared to a target, and how a share ended.

#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace services {

struct ShareContent {
  std::string text;
  std::shared_ptr<const ui::Image> image;
  std::string url;
  std::string title;
};

struct ShareResponse {
  std::string target;
  int code = 0;  // Share::kSuccess or a failure code
};

}  // namespace services
