#pragma once
// Pictures by address as images: the shared image loader fetches and caches the bytes,
// and this makes them into ui::Image, for views that show a placeholder until the
// picture arrives.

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

  // The picture at `url`: at once when a cache holds it (returning 0), else on the main
  // run loop when its fetch ends. An empty address fails at once.
  static Handle load(const std::string& url, Completion completion);
  // The same for a view of `shownAt` points: a larger picture is decoded scaled down to it.
  static Handle load(const std::string& url, Size shownAt, Completion completion);
  // The completion of that load will not run; 0 is ignored.
  static void cancel(Handle handle);
  // The picture at `url` if a cache holds it.
  static std::shared_ptr<const Image> cachedImage(const std::string& url);
};

}  // namespace ui
