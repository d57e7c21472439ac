#include "net/ImageLoader.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "net/Digest.h"
#include "net/HttpClient.h"

namespace net {

namespace {

constexpr double kTimeout = 15;

ImageLoader::Decoder& installedDecoder() {
  static ImageLoader::Decoder decoder;
  return decoder;
}

}  // namespace

std::shared_ptr<ImageLoader> ImageLoader::shared() {
  static base::SandboxScoped<ImageLoader> loaders;
  return loaders.get([] { return std::shared_ptr<ImageLoader>(new ImageLoader(base::paths::cacheFolder("ImageCache"))); });
}

void ImageLoader::setDecoder(Decoder decoder) { installedDecoder() = std::move(decoder); }

ImageLoader::ImageLoader(std::filesystem::path folder) : folder_(std::move(folder)) {
  base::files::createDirectories(folder_);
}

ImageLoader::~ImageLoader() { cancelAll(); }

std::optional<Picture> ImageLoader::decode(std::string bytes, std::optional<Error>& error) const {
  Picture picture;
  if (const auto& decoder = installedDecoder()) {
    picture.decoded = decoder(bytes);
    if (!picture.decoded) {
      error = Error::reply(Error::notAPicture, "The data is not a picture.");
      return std::nullopt;
    }
  }
  picture.bytes = std::move(bytes);
  return picture;
}

std::optional<Picture> ImageLoader::cachedPicture(const std::string& url) {
  if (auto it = memory_.find(url); it != memory_.end()) {
    Picture& picture = it->second.picture;
    if (!picture.decoded && installedDecoder()) picture.decoded = installedDecoder()(picture.bytes);
    return picture;
  }
  auto path = folder_ / sha256Hex(url);
  auto bytes = base::files::read(path);
  if (!bytes) return std::nullopt;
  std::optional<Error> error;
  auto picture = decode(std::move(*bytes), error);
  if (!picture) {
    base::files::remove(path);
    return std::nullopt;
  }
  remember(url, *picture);
  return picture;
}

void ImageLoader::remember(const std::string& url, const Picture& picture) {
  if (auto it = memory_.find(url); it != memory_.end()) {
    memoryUsage_ -= it->second.picture.bytes.size();
    memoryOrder_.erase(it->second.order);
    memory_.erase(it);
  }
  std::size_t cost = picture.bytes.size();
  if (cost > memoryLimit_) return;
  while (memoryUsage_ + cost > memoryLimit_ && !memoryOrder_.empty()) {
    auto oldest = memory_.find(memoryOrder_.front());
    memoryUsage_ -= oldest->second.picture.bytes.size();
    memory_.erase(oldest);
    memoryOrder_.pop_front();
  }
  memoryOrder_.push_back(url);
  memory_[url] = Cached{picture, std::prev(memoryOrder_.end())};
  memoryUsage_ += cost;
}

void ImageLoader::setMemoryLimit(std::size_t bytes) {
  memoryLimit_ = bytes;
  while (memoryUsage_ > memoryLimit_ && !memoryOrder_.empty()) {
    auto oldest = memory_.find(memoryOrder_.front());
    memoryUsage_ -= oldest->second.picture.bytes.size();
    memory_.erase(oldest);
    memoryOrder_.pop_front();
  }
}

ImageLoader::Handle ImageLoader::load(const std::string& url, Completion completion) {
  if (auto cached = cachedPicture(url)) {
    if (completion) completion(*cached, std::nullopt);
    return 0;
  }
  Handle handle = nextHandle_++;
  handles_[handle] = url;
  Fetch& fetch = fetches_[url];
  fetch.waiters.emplace_back(handle, std::move(completion));
  if (!fetch.task) {
    Request request;
    request.url = url;
    request.timeout = kTimeout;
    request.setHeader("Accept", "image/*,*/*;q=0.8");
    request.followsRedirectsAcrossHosts = true;
    HttpClient::Callbacks callbacks;
    callbacks.completion = [weak = weak_from_this(), url](const Response& response, const std::optional<Error>& error) {
      if (auto self = weak.lock()) self->fetched(url, response, error);
    };
    fetch.task = HttpClient::shared().start(std::move(request), std::move(callbacks));
  }
  return handle;
}

void ImageLoader::fetched(const std::string& url, const Response& response, const std::optional<Error>& error) {
  auto it = fetches_.find(url);
  if (it == fetches_.end()) return;
  auto waiters = std::move(it->second.waiters);
  fetches_.erase(it);
  for (const auto& [handle, completion] : waiters) handles_.erase(handle);

  std::optional<Error> failure = error;
  if (!failure && !response.isSuccessStatus()) failure = Error::httpStatus(response.status);
  if (!failure && response.body.empty()) failure = Error::reply(Error::notAPicture, "The reply holds no picture.");
  Picture picture;
  if (!failure) {
    if (auto decoded = decode(response.body, failure)) {
      picture = std::move(*decoded);
      remember(url, picture);
      base::files::writeAtomically(folder_ / sha256Hex(url), picture.bytes);
    }
  }
  for (const auto& [handle, completion] : waiters)
    if (completion) completion(picture, failure);
}

void ImageLoader::cancel(Handle handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  std::string url = it->second;
  handles_.erase(it);
  auto fetch = fetches_.find(url);
  if (fetch == fetches_.end()) return;
  auto& waiters = fetch->second.waiters;
  std::erase_if(waiters, [handle](const auto& waiter) { return waiter.first == handle; });
  if (waiters.empty()) {
    auto task = fetch->second.task;
    fetches_.erase(fetch);
    task->cancel();
  }
}

void ImageLoader::setImage(const std::shared_ptr<ImageTarget>& target, const std::string& url,
                           const Picture& placeholder, Completion completion) {
  if (!target) return;
  cancelImage(target);
  if (!placeholder.empty()) target->showPicture(placeholder);
  const ImageTarget* key = target.get();
  auto handleBox = std::make_shared<Handle>(0);
  std::weak_ptr<ImageTarget> weakTarget = target;
  Handle handle = load(url, [weak = weak_from_this(), weakTarget, key, handleBox, completion = std::move(completion)](
                                const Picture& picture, const std::optional<Error>& error) {
    if (auto self = weak.lock()) {
      auto it = self->targets_.find(key);
      if (it != self->targets_.end() && it->second == *handleBox) self->targets_.erase(it);
    }
    auto shown = weakTarget.lock();
    if (shown && !error) shown->showPicture(picture);
    if (completion) completion(picture, error);
  });
  *handleBox = handle;
  if (handle) targets_[key] = handle;
}

void ImageLoader::cancelImage(const std::shared_ptr<ImageTarget>& target) {
  auto it = targets_.find(target.get());
  if (it == targets_.end()) return;
  Handle handle = it->second;
  targets_.erase(it);
  cancel(handle);
}

void ImageLoader::cancelAll() {
  auto fetches = std::move(fetches_);
  fetches_.clear();
  handles_.clear();
  targets_.clear();
  for (auto& [url, fetch] : fetches) fetch.task->cancel();
}

void ImageLoader::forget(const std::string& url) {
  if (auto it = memory_.find(url); it != memory_.end()) {
    memoryUsage_ -= it->second.picture.bytes.size();
    memoryOrder_.erase(it->second.order);
    memory_.erase(it);
  }
  base::files::remove(folder_ / sha256Hex(url));
}

void ImageLoader::clearMemory() {
  memory_.clear();
  memoryOrder_.clear();
  memoryUsage_ = 0;
}

bool ImageLoader::clearDisk() {
  const bool emptied = base::files::remove(folder_);
  if (emptied) base::files::createDirectories(folder_);
  return emptied;
}

std::uint64_t ImageLoader::diskSize() const { return base::files::folderSize(folder_); }

}  // namespace net
