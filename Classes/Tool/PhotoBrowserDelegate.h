#pragma once
// What the opener of a photo browser in delete mode hears after each deletion: the
// pictures and addresses that remain, and which store they belong to.

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

class PhotoBrowser;

class PhotoBrowserDelegate {
 public:
  virtual ~PhotoBrowserDelegate() = default;
  virtual void removePhotoBrowserVc(PhotoBrowser&, std::vector<std::shared_ptr<const ui::Image>> /*arrOne*/,
                                    std::vector<std::string> /*arrTwo*/, const std::string& /*type*/) {}
};
