/*
 * Loads pictures by address from memory, then disk, then the network, and can put them on a target
 * that shows them. Loads of one address share a single fetch: each adds a waiter under its own
 * handle, and fetched or dropped ends them together. Memory is a map plus a list ordered from
 * least to most recently used, with a running total of cost; the three must change together. Disk
 * entries are the undecoded bytes, named by the SHA-256 of the address. Callbacks given to the
 * client hold the loader weakly, so a fetch does not keep it alive.
 */
#include "net/ImageLoader.h"

#include "base/Cause.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "net/Digest.h"
#include "net/HttpClient.h"

namespace net {

namespace {

constexpr double kTimeout = 15;
// Trims come in batches: past the limit, the disk keeps four fifths of it.
constexpr std::uint64_t trimmedFrom(std::uint64_t limit) { return limit / 5 * 4; }

// Counts both the encoded bytes and what the decoded image holds, since a kept picture has both.
std::size_t costOf(const Picture& picture) { return picture.bytes.size() + picture.decodedBytes; }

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

ImageLoader::ImageLoader(std::filesystem::path folder)
    : disk_(std::move(folder), kDefaultDiskLimit, trimmedFrom(kDefaultDiskLimit)) {}

ImageLoader::~ImageLoader() { cancelAll(); }

// Without an installed decoder the bytes are accepted unchecked and stay undecoded; cachedPicture
// decodes them later, once a decoder is there. `error` is written only on failure.
std::optional<Picture> ImageLoader::decode(std::string bytes, std::optional<Error>& error) const {
  Picture picture;
  if (const auto& decoder = installedDecoder()) {
    auto decoded = decoder(bytes);
    picture.decoded = std::move(decoded.image);
    picture.decodedBytes = decoded.heldBytes;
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
    // Moves the entry to the most recently used end; splice keeps the stored iterator valid.
    memoryOrder_.splice(memoryOrder_.end(), memoryOrder_, it->second.order);
    Picture& picture = it->second.picture;
    if (!picture.decoded && installedDecoder()) {
      // Kept before the decoder came: decoded now, and charged for what it holds from now on.
      auto decoded = installedDecoder()(picture.bytes);
      picture.decoded = std::move(decoded.image);
      picture.decodedBytes = picture.decoded ? decoded.heldBytes : 0;
      // A copy, because remember first erases the entry that `picture` refers to, and does not
      // keep the new one if its cost is now over the limit.
      Picture held = picture;
      remember(url, held);
      return held;
    }
    return picture;
  }
  const std::string key = sha256Hex(url);
  auto bytes = disk_.read(key);
  if (!bytes) return std::nullopt;
  std::optional<Error> error;
  auto picture = decode(std::move(*bytes), error);
  if (!picture) {
    // Bytes that do not decode are removed, so load goes on to fetch the address anew.
    disk_.remove(key);
    return std::nullopt;
  }
  remember(url, *picture);
  return picture;
}

// `picture` must not refer into memory_, as the old entry goes first. A picture costing more than
// the whole limit is not kept, which also keeps the subtraction below from wrapping. With a limit
// of 100, a usage of 90 and a cost of 30, older entries go until usage is at most 70.
void ImageLoader::remember(const std::string& url, const Picture& picture) {
  forgetInMemory(url);
  const std::size_t cost = costOf(picture);
  if (cost > memoryLimit_) return;
  trimMemoryTo(memoryLimit_ - cost);
  memoryOrder_.push_back(url);
  memory_[url] = Cached{picture, cost, std::prev(memoryOrder_.end())};
  memoryUsage_ += cost;
}

void ImageLoader::forgetInMemory(const std::string& url) {
  auto it = memory_.find(url);
  if (it == memory_.end()) return;
  memoryUsage_ -= it->second.cost;
  // `url` may be a reference to this very list node, as when trimMemoryTo passes the front, so it
  // must not be read after this line; the map entry is erased by iterator.
  memoryOrder_.erase(it->second.order);
  memory_.erase(it);
}

void ImageLoader::trimMemoryTo(std::size_t bytes) {
  while (memoryUsage_ > bytes && !memoryOrder_.empty()) forgetInMemory(memoryOrder_.front());
}

void ImageLoader::setMemoryLimit(std::size_t bytes) {
  memoryLimit_ = bytes;
  trimMemoryTo(memoryLimit_);
}

// The division comes first, so a large limit cannot overflow: 104 gives 20 * 4 = 80.
void ImageLoader::setDiskLimit(std::uint64_t bytes) { disk_.setCapacity(bytes, trimmedFrom(bytes)); }

// A cached picture reaches the completion before this returns, and the handle is then 0: there is
// nothing to cancel.
ImageLoader::Handle ImageLoader::load(const std::string& url, Completion completion) {
  if (auto cached = cachedPicture(url)) {
    if (completion) completion(*cached, std::nullopt);
    return 0;
  }
  Handle handle = nextHandle_++;
  handles_[handle] = url;
  Fetch& fetch = fetches_[url];
  fetch.waiters.emplace_back(handle, std::move(completion));
  // A fetch already running for this address just gains the waiter; only the first one starts a
  // request.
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
    callbacks.dropped = [weak = weak_from_this(), url] {
      if (auto self = weak.lock()) self->dropped(url);
    };
    // A picture a view shows is the screen's own loading, whatever brought the view up.
    base::cause::Scope none(base::cause::kNone);
    fetch.task = HttpClient::shared().start(std::move(request), std::move(callbacks));
  }
  return handle;
}

void ImageLoader::fetched(const std::string& url, const Response& response, const std::optional<Error>& error) {
  auto it = fetches_.find(url);
  if (it == fetches_.end()) return;
  // The fetch and its handles are gone before any completion runs, so a completion may load the
  // same address again without touching the list being walked.
  auto waiters = std::move(it->second.waiters);
  fetches_.erase(it);
  for (const auto& [handle, completion] : waiters) handles_.erase(handle);

  // The first failure found wins: transport error, then status, then empty body, then decoding. A
  // 404 that carries a picture is therefore a failure and enters neither cache.
  std::optional<Error> failure = error;
  if (!failure && !response.isSuccessStatus()) failure = Error::httpStatus(response.status);
  if (!failure && response.body.empty()) failure = Error::reply(Error::notAPicture, "The reply holds no picture.");
  Picture picture;
  if (!failure) {
    if (auto decoded = decode(response.body, failure)) {
      picture = std::move(*decoded);
      remember(url, picture);
      disk_.write(sha256Hex(url), picture.bytes);
    }
  }
  for (const auto& [handle, completion] : waiters)
    if (completion) completion(picture, failure);
}

// The client has already stopped the request, so nothing is cancelled and no completion runs.
// Targets are keyed by pointer, so their entries are found by handle.
void ImageLoader::dropped(const std::string& url) {
  auto it = fetches_.find(url);
  if (it == fetches_.end()) return;
  for (const auto& waiter : it->second.waiters) {
    const Handle handle = waiter.first;
    handles_.erase(handle);
    std::erase_if(targets_, [handle](const auto& target) { return target.second == handle; });
  }
  fetches_.erase(it);
}

// Drops one waiter without calling it; the transfer stops only when the last one leaves. With two
// waiters, the first cancel leaves the download running. An unknown or finished handle does
// nothing.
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
    // Held here because erasing the fetch destroys its own reference. The erase comes first, so
    // the maps are already consistent when the task is cancelled.
    auto task = fetch->second.task;
    fetches_.erase(fetch);
    task->cancel();
  }
}

void ImageLoader::setImage(const std::shared_ptr<ImageTarget>& target, const std::string& url,
                           const Picture& placeholder, Completion completion) {
  if (!target) return;
  // Ends the target's earlier load first, so that its picture cannot arrive later and replace this
  // one.
  cancelImage(target);
  if (!placeholder.empty()) target->showPicture(placeholder);
  // Serves only as a map key and is never dereferenced; the target itself is reached through the
  // weak pointer, so a load does not keep it alive.
  const ImageTarget* key = target.get();
  // The completion is built before load returns the handle, so it reads it from this box. On a
  // cache hit it runs while the box still holds 0, and no target entry is made afterwards.
  auto handleBox = std::make_shared<Handle>(0);
  std::weak_ptr<ImageTarget> weakTarget = target;
  Handle handle = load(url, [weak = weak_from_this(), weakTarget, key, handleBox, completion = std::move(completion)](
                                const Picture& picture, const std::optional<Error>& error) {
    if (auto self = weak.lock()) {
      auto it = self->targets_.find(key);
      // Erases the entry only if it still belongs to this load, not to a newer one for the same
      // target.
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
  // The maps are emptied before any task is cancelled. No waiter's completion is called.
  auto fetches = std::move(fetches_);
  fetches_.clear();
  handles_.clear();
  targets_.clear();
  for (auto& [url, fetch] : fetches) fetch.task->cancel();
}

// A fetch under way is left alone, and stores its picture again if it succeeds.
void ImageLoader::forget(const std::string& url) {
  forgetInMemory(url);
  disk_.remove(sha256Hex(url));
}

void ImageLoader::clearMemory() {
  memory_.clear();
  memoryOrder_.clear();
  memoryUsage_ = 0;
}

bool ImageLoader::clearDisk() { return disk_.removeFolder(); }

std::uint64_t ImageLoader::diskSize() const { return base::files::folderSize(disk_.folder()); }

}  // namespace net
