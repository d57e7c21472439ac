#pragma once
// Pictures by address, or files the application itself names, as images: the shared image
// loader fetches and caches the bytes, and the image pipeline decodes them off the main
// thread at the size they are shown at, for views that show a placeholder until the picture
// arrives. An address comes from outside (a reply, a page): only an http or https one is
// looked up or fetched, so no address ever reads a file on the device; a file is named by
// its path, which only the application makes.

#include <cstdint>
#include <filesystem>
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
  // The picture at `url` at full size: at once when the decoded cache holds it (returning
  // 0), else on the main run loop once it is fetched and decoded. An empty address fails
  // at once; one that is not http or https (file:, data:, a path) fails as a fetch that
  // could not start.
  static Handle load(const std::string& url, Completion completion);
  // The same for a view of `shownAt` points (a zero side leaves that direction free): a
  // larger picture is decoded scaled down to cover it.
  static Handle load(const std::string& url, Size shownAt, Completion completion);
  // The picture of a file on the device that the application itself names (a chat's
  // picture), read and decoded off the main thread, never fetched; as load() otherwise.
  static Handle loadFile(const std::filesystem::path& file, Size shownAt, Completion completion);
  // The completion of that load will not run; a fetch or decode nobody else waits for
  // stops. 0 is ignored.
  static void cancel(Handle handle);
  // The decoded picture at `url` (http or https) for that size if the cache holds it; never decodes.
  static std::shared_ptr<const Image> cachedImage(const std::string& url, Size shownAt = {});
};

}  // namespace ui
