#include "ui/ImagePipeline.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/SandboxScoped.h"
#include "net/Digest.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/Screen.h"

namespace ui {

namespace {

// Pixels of a side of the box, rounded up and kept within what the codec could ever
// make; 0 leaves the side free.
int pixelsFor(double points, double screenScale) {
  const double pixels = std::ceil(points * screenScale);
  if (!(pixels > 0)) return 0;
  return static_cast<int>(std::min(pixels, static_cast<double>(codec::kMaxSide)));
}

codec::PixelSize boxFor(Size shownAt) {
  const double scale = Screen::main().scale();
  return {pixelsFor(shownAt.width, scale), pixelsFor(shownAt.height, scale)};
}

// Bytes known by their contents are keyed by their digest after this, which no address
// can start with.
constexpr std::string_view kDataScheme = "<data>";

// The box a picture shown at no known size is decoded for: no larger than the screen, its
// proportions kept; a smaller picture stays whole. A page of 36 megapixels asked for before its
// view has a frame must not be decoded whole.
codec::PixelSize fittingScreen(std::string_view bytes, codec::PixelSize screen) {
  const auto size = codec::pictureSize(bytes);
  if (!size || (size->width <= screen.width && size->height <= screen.height)) return {};
  const double factor = std::min(static_cast<double>(screen.width) / size->width,
                                 static_cast<double>(screen.height) / size->height);
  return {std::max(1, static_cast<int>(size->width * factor)), std::max(1, static_cast<int>(size->height * factor))};
}

std::string keyFor(const std::string& source, codec::PixelSize box) {
  return source + "#" + std::to_string(box.width) + "x" + std::to_string(box.height);
}

}  // namespace

struct ImagePipeline::Job {
  std::string source;
  // A decode under way keeps the application busy, so that a console waits for the picture.
  std::shared_ptr<void> busy = Application::shared().beginActivity();
  std::vector<std::pair<Ticket, Completion>> waiters;
  std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
  // Whether the cache keeps what it makes: not once the cache was forgotten meanwhile.
  bool kept = true;
};

std::shared_ptr<ImagePipeline> ImagePipeline::shared() {
  static base::SandboxScoped<ImagePipeline> pipelines;
  return pipelines.get([] { return std::shared_ptr<ImagePipeline>(new ImagePipeline()); });
}

ImagePipeline::~ImagePipeline() {
  // The queue finishes what it holds before its thread ends: let it skip the work.
  for (auto& [key, job] : jobs_) *job->dropped = true;
}

base::SerialQueue& ImagePipeline::queue() {
  // Made at the first picture, so that a launch that decodes none starts no thread.
  if (!queue_) queue_ = std::make_unique<base::SerialQueue>("image-decode");
  return *queue_;
}

ImagePipeline::Ticket ImagePipeline::decode(const std::string& source, std::string bytes, Size shownAt,
                                            Completion completion) {
  return start(keyFor(source, boxFor(shownAt)), source, std::move(bytes), {}, shownAt, std::move(completion));
}

ImagePipeline::Ticket ImagePipeline::decodeFile(const std::filesystem::path& file, Size shownAt,
                                                Completion completion) {
  return start(keyFor("file:" + file.string(), boxFor(shownAt)), file.string(), {}, file, shownAt,
               std::move(completion));
}

ImagePipeline::Ticket ImagePipeline::decodeResource(const std::filesystem::path& file, Completion completion) {
  return start(keyFor("file:" + file.string(), boxFor({})), file.string(), {}, file, {}, std::move(completion), true);
}

ImagePipeline::Ticket ImagePipeline::decodeData(const std::string& label, std::string bytes, Size shownAt,
                                                Completion completion) {
  std::string key = keyFor(std::string(kDataScheme) + net::sha256Hex(bytes), boxFor(shownAt));
  if (undecodable_.contains(key)) {
    if (completion) completion(nullptr);
    return 0;
  }
  return start(std::move(key), label, std::move(bytes), {}, shownAt, std::move(completion));
}

ImagePipeline::Ticket ImagePipeline::start(std::string key, std::string source, std::string bytes,
                                           std::filesystem::path file, Size shownAt, Completion completion,
                                           bool bundled) {
  // A decode finished on the queue but not yet delivered still has its job here, so a new
  // request for it waits with the others; delivering from here would call other waiters
  // back in the middle of this caller's work.
  if (auto it = cache_.find(key); it != cache_.end()) {
    order_.splice(order_.end(), order_, it->second.order);
    if (completion) completion(it->second.image);
    return 0;
  }
  const Ticket ticket = nextTicket_++;
  tickets_[ticket] = key;
  auto& job = jobs_[key];
  if (job) {
    job->waiters.emplace_back(ticket, std::move(completion));
    return ticket;
  }
  job = std::make_shared<Job>();
  job->source = source;
  job->waiters.emplace_back(ticket, std::move(completion));
  codec::PixelSize box = boxFor(shownAt);
  const codec::PixelSize screen = boxFor(Screen::main().bounds().size);
  std::weak_ptr<int> alive = alive_;
  const codec::Origin origin = bundled ? codec::Origin::Bundle : codec::Origin::Outside;
  queue().async([this, alive, key, box, screen, origin, bytes = std::move(bytes), file = std::move(file),
                 dropped = job->dropped]() mutable {
    if (*dropped) return;
    if (!file.empty()) bytes = base::files::read(file).value_or(std::string());
    if (box.width == 0 && box.height == 0) box = fittingScreen(bytes, screen);
    std::shared_ptr<const Image> image;
    if (auto bitmap = box.width > 0 || box.height > 0 ? codec::decodeCovering(bytes, box, origin)
                                                      : codec::decode(bytes, {}, origin))
      image = Image::withPixels(bitmap->width, bitmap->height, std::move(bitmap->rgba));
    if (*dropped) return;
    {
      std::lock_guard lock(finishedMutex_);
      finished_.push_back({key, std::move(image)});
    }
    base::RunLoop::main().post([this, alive] {
      if (auto living = alive.lock()) deliverFinished();
    });
  });
  return ticket;
}

void ImagePipeline::deliverFinished() {
  std::vector<Finished> finished;
  {
    std::lock_guard lock(finishedMutex_);
    finished.swap(finished_);
  }
  for (auto& done : finished) {
    auto it = jobs_.find(done.key);
    if (it == jobs_.end()) continue;  // nobody waits any more
    auto job = std::move(it->second);
    jobs_.erase(it);
    for (const auto& [ticket, completion] : job->waiters) tickets_.erase(ticket);
    if (done.image && !done.image->isEmpty()) {
      if (job->kept) remember(done.key, done.image);
    } else {
      done.image = nullptr;
      if (job->kept && done.key.starts_with(kDataScheme)) undecodable_.insert(done.key);
      base::logWarning() << "image: " << job->source << " is no picture this kit decodes; its placeholder stays";
    }
    for (const auto& [ticket, completion] : job->waiters)
      if (completion) completion(done.image);
  }
}

void ImagePipeline::cancel(Ticket ticket) {
  auto found = tickets_.find(ticket);
  if (found == tickets_.end()) return;
  const std::string key = found->second;
  tickets_.erase(found);
  auto it = jobs_.find(key);
  if (it == jobs_.end()) return;
  auto& waiters = it->second->waiters;
  std::erase_if(waiters, [ticket](const auto& waiter) { return waiter.first == ticket; });
  if (!waiters.empty()) return;
  *it->second->dropped = true;
  jobs_.erase(it);
}

std::shared_ptr<const Image> ImagePipeline::cached(const std::string& source, Size shownAt) {
  deliverFinished();
  auto it = cache_.find(keyFor(source, boxFor(shownAt)));
  if (it == cache_.end()) return nullptr;
  order_.splice(order_.end(), order_, it->second.order);
  return it->second.image;
}

void ImagePipeline::remember(const std::string& key, const std::shared_ptr<const Image>& image) {
  const std::size_t cost = image->rgba().size();
  if (auto it = cache_.find(key); it != cache_.end()) {
    usage_ -= it->second.cost;
    order_.erase(it->second.order);
    cache_.erase(it);
  }
  if (cost > budget_) return;
  evictTo(budget_ - cost);
  order_.push_back(key);
  cache_[key] = Entry{image, cost, std::prev(order_.end())};
  usage_ += cost;
}

void ImagePipeline::evictTo(std::size_t budget) {
  while (usage_ > budget && !order_.empty()) {
    auto oldest = cache_.find(order_.front());
    usage_ -= oldest->second.cost;
    cache_.erase(oldest);
    order_.pop_front();
  }
}

void ImagePipeline::removeAll() {
  cache_.clear();
  order_.clear();
  usage_ = 0;
}

void ImagePipeline::forgetAll() {
  removeAll();
  undecodable_.clear();
  for (auto& [key, job] : jobs_) job->kept = false;
}

void ImagePipeline::setBudget(std::size_t bytes) {
  budget_ = bytes;
  evictTo(budget_);
}

}  // namespace ui
