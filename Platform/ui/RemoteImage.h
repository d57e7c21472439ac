#pragma once
// Pictures by address (or files by their file:// address) as images: the shared image loader fetches and caches the bytes,
// and the image pipeline decodes them off the main thread at the size they are shown
// at, for views that show a placeholder until the picture arrives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/Geometry.h"

namespace ui {

class Image;

class RemoteImage {
 public:
  // The picture, or null when it could not be fetched or is no picture.
  using Completion = std::function<void(std::shared_ptr<const Image> image)>;
  using Handle = std::uint64_t;
  // Addresses of files on the device start with this; they are read, not fetched.
  static constexpr const char* kFileScheme = "file://";
  // The address of a file on the device.
  static std::string fileURL(const std::string& path) { return kFileScheme + path; }

  // The picture at `url` at full size: at once when the decoded cache holds it (returning
  // 0), else on the main run loop once it is fetched and decoded. An empty address fails
  // at once.
  static Handle load(const std::string& url, Completion completion);
  // The same for a view of `shownAt` points (a zero side leaves that direction free): a
  // larger picture is decoded scaled down to cover it.
  static Handle load(const std::string& url, Size shownAt, Completion completion);
  // The completion of that load will not run; a fetch or decode nobody else waits for
  // stops. 0 is ignored.
  static void cancel(Handle handle);
  // The decoded picture at `url` for that size if the cache holds it; never decodes.
  static std::shared_ptr<const Image> cachedImage(const std::string& url, Size shownAt = {});
};

}  // namespace ui
