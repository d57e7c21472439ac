#include "ui/RemoteImage.h"

#include "net/ImageLoader.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace ui {

namespace {

std::shared_ptr<const Image> imageOf(const net::Picture& picture, std::optional<Size> shownAt = std::nullopt) {
  // Decoded from the bytes rather than the loader's decoder, which may make anything.
  if (picture.bytes.empty()) return nullptr;
  auto image = shownAt ? Image::withData(picture.bytes, *shownAt, Screen::main().scale()) : Image::withData(picture.bytes);
  return image->isEmpty() ? nullptr : image;
}

RemoteImage::Handle loadAt(const std::string& url, std::optional<Size> shownAt, RemoteImage::Completion completion) {
  if (url.empty()) {
    if (completion) completion(nullptr);
    return 0;
  }
  return net::ImageLoader::shared()->load(
      url, [shownAt, completion = std::move(completion)](const net::Picture& picture,
                                                         const std::optional<net::Error>& error) {
        if (completion) completion(error ? nullptr : imageOf(picture, shownAt));
      });
}

}  // namespace

RemoteImage::Handle RemoteImage::load(const std::string& url, Completion completion) {
  return loadAt(url, std::nullopt, std::move(completion));
}

RemoteImage::Handle RemoteImage::load(const std::string& url, Size shownAt, Completion completion) {
  return loadAt(url, shownAt, std::move(completion));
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
