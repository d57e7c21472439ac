#include "ui/RemoteImage.h"

#include "net/ImageLoader.h"
#include "ui/Image.h"

namespace ui {

namespace {

std::shared_ptr<const Image> imageOf(const net::Picture& picture) {
  // Decoded from the bytes rather than the loader's decoder, which may make anything.
  if (picture.bytes.empty()) return nullptr;
  auto image = Image::withData(picture.bytes);
  return image->isEmpty() ? nullptr : image;
}

}  // namespace

RemoteImage::Handle RemoteImage::load(const std::string& url, Completion completion) {
  if (url.empty()) {
    if (completion) completion(nullptr);
    return 0;
  }
  return net::ImageLoader::shared()->load(
      url, [completion = std::move(completion)](const net::Picture& picture, const std::optional<net::Error>& error) {
        if (completion) completion(error ? nullptr : imageOf(picture));
      });
}

void RemoteImage::cancel(Handle handle) {
  if (handle) net::ImageLoader::shared()->cancel(handle);
}

std::shared_ptr<const Image> RemoteImage::cachedImage(const std::string& url) {
  if (url.empty()) return nullptr;
  auto picture = net::ImageLoader::shared()->cachedPicture(url);
  return picture ? imageOf(*picture) : nullptr;
}

}  // namespace ui
