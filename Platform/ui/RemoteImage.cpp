#include "ui/RemoteImage.h"

#include <unordered_map>

#include "net/ImageLoader.h"
#include "net/Request.h"
#include "ui/Image.h"
#include "ui/ImagePipeline.h"

namespace ui {

namespace {

// A load under way: first its fetch, then its decode.
struct Load {
  net::ImageLoader::Handle fetch = 0;
  ImagePipeline::Ticket decode = 0;
};

// Main thread only, as every caller is.
std::unordered_map<RemoteImage::Handle, Load>& loads() {
  static std::unordered_map<RemoteImage::Handle, Load> map;
  return map;
}

RemoteImage::Handle nextHandle() {
  static RemoteImage::Handle next = 1;
  return next++;
}

RemoteImage::Handle loadAt(const std::string& url, Size shownAt, RemoteImage::Completion completion) {
  if (url.empty()) {
    if (completion) completion(nullptr);
    return 0;
  }
  // The decoded cache also holds files and pictures kept in records, under keys an address
  // could spell: only an address that can be fetched is looked up there.
  if (net::isWebAddress(url)) {
    if (auto image = ImagePipeline::shared()->cached(url, shownAt)) {
      if (completion) completion(std::move(image));
      return 0;
    }
  }
  const RemoteImage::Handle handle = nextHandle();
  loads()[handle] = {};
  auto decode = [handle, url, shownAt, completion](const net::Picture& picture, const std::optional<net::Error>& error) {
    if (!loads().count(handle)) return;
    if (error || picture.bytes.empty()) {
      loads().erase(handle);
      if (completion) completion(nullptr);
      return;
    }
    auto ticket = ImagePipeline::shared()->decode(url, picture.bytes, shownAt, [handle, url, completion](auto image) {
      loads().erase(handle);
      // Bytes that are no picture (a login page for a picture) are not kept to fail again.
      if (!image) net::ImageLoader::shared()->forget(url);
      if (completion) completion(std::move(image));
    });
    if (auto it = loads().find(handle); ticket && it != loads().end()) it->second.decode = ticket;
  };
  // The loader's client fetches http and https only: any other address fails there, unread.
  auto fetch = net::ImageLoader::shared()->load(url, std::move(decode));
  auto it = loads().find(handle);
  if (it == loads().end()) return 0;
  it->second.fetch = fetch;
  return handle;
}

}  // namespace

RemoteImage::Handle RemoteImage::load(const std::string& url, Completion completion) {
  return loadAt(url, {}, std::move(completion));
}

RemoteImage::Handle RemoteImage::load(const std::string& url, Size shownAt, Completion completion) {
  return loadAt(url, shownAt, std::move(completion));
}

RemoteImage::Handle RemoteImage::loadFile(const std::filesystem::path& file, Size shownAt, Completion completion) {
  if (file.empty()) {
    if (completion) completion(nullptr);
    return 0;
  }
  const Handle handle = nextHandle();
  loads()[handle] = {};
  auto ticket = ImagePipeline::shared()->decodeFile(file, shownAt, [handle, completion](auto image) {
    if (!loads().erase(handle)) return;
    if (completion) completion(std::move(image));
  });
  if (auto it = loads().find(handle); it != loads().end()) {
    if (!ticket) loads().erase(it);
    else it->second.decode = ticket;
  }
  return ticket ? handle : 0;
}

void RemoteImage::cancel(Handle handle) {
  auto it = loads().find(handle);
  if (it == loads().end()) return;
  const Load load = it->second;
  loads().erase(it);
  if (load.fetch) net::ImageLoader::shared()->cancel(load.fetch);
  if (load.decode) ImagePipeline::shared()->cancel(load.decode);
}

std::shared_ptr<const Image> RemoteImage::cachedImage(const std::string& url, Size shownAt) {
  if (!net::isWebAddress(url)) return nullptr;
  return ImagePipeline::shared()->cached(url, shownAt);
}

}  // namespace ui
