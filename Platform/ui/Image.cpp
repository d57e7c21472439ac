/*
 * Makes pictures from pixels, encoded bytes, files and bundle names, and scales, crops and
 * re-encodes them. A name is resolved to a file by namedFile, then looked up in the cache under
 * that file's key, and otherwise decoded and stored by asNamed. Lazy pictures know their size from
 * the start and read their pixels on the first call to pixels(), once for all copies. Makers that
 * fail answer the shared empty picture, except withContentsOfFileLazily, which answers nullptr.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"

namespace ui {

namespace {

// Where a named picture's file is, the scale its name implies, and its key in the cache
// (by file and name: "dot" and "dot.png" share nothing but the file).
struct NamedFile {
  std::filesystem::path path;
  double scale;
  std::string key;
};

// Both maps are read and written under the one mutex, and entries stay until clearCache. byPath is
// keyed by NamedFile::key, not by the path alone.
struct NamedCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const Image>> byPath;
  // Where each name was found in the bundle, or that it was not: the bundle does not change
  // while the app runs, so a name is looked up once (by bundle folder and name).
  std::map<std::string, std::optional<NamedFile>> files;
};

NamedCache& namedCache() {
  static NamedCache cache;
  return cache;
}

const std::vector<std::uint8_t>& noPixels() {
  static const std::vector<std::uint8_t> none;
  return none;
}

bool hasImageExtension(const std::string& name, std::string* stem, std::string* extension) {
  auto dot = name.rfind('.');
  // A slash after the last dot means the dot belongs to a folder: "v1.2/dot" has no extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  std::string lower = ext;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower != "png" && lower != "jpg" && lower != "jpeg") return false;
  *stem = name.substr(0, dot);
  *extension = ext;
  return true;
}

// Candidates in lookup order, each with the scale its file name implies.
std::vector<std::pair<std::string, double>> candidates(const std::string& name) {
  std::string stem, extension;
  if (hasImageExtension(name, &stem, &extension)) return {{stem + "@2x." + extension, 2.0}, {name, 1.0}};
  // PNG comes before JPEG, and at each format the double-size file comes first. The bare name is
  // the last resort, for files whose name has no extension listed above.
  return {{name + "@2x.png", 2.0}, {name + ".png", 1.0}, {name + "@2x.jpg", 2.0}, {name + ".jpg", 1.0}, {name, 1.0}};
}

}  // namespace

// A lazily made picture's file and, once read, its pixels; copies of the picture share it.
struct Image::Pending {
  std::filesystem::path path;
  // Passed to the codec when the file is decoded; lazily() changes it to Bundle for bundle
  // pictures.
  codec::Origin origin = codec::Origin::Outside;
  std::once_flag once;
  // Stays null when reading or decoding failed. That answer is final for all copies, since the
  // flag above lets the load complete only once.
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;
};

// Does not compare the pixels with the width and height; withPixels does so beforehand and
// pixels() on each use. A scale that is zero, negative or NaN becomes 1.
Image::Image(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> pixels, double scale)
    : width_(width), height_(height), scale_(scale > 0 ? scale : 1), pixels_(std::move(pixels)) {}

std::shared_ptr<const Image> Image::empty() {
  static const auto none = std::make_shared<const Image>(0, 0, nullptr, 1.0);
  return none;
}

std::shared_ptr<const Image> Image::withPixels(int width, int height, std::vector<std::uint8_t> rgba, double scale) {
  // Four bytes a pixel: 2 by 3 needs exactly 24. The cast comes first so that the product is
  // computed in size_t and not in int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return empty();
  return std::make_shared<const Image>(width, height, std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)),
                                       scale);
}

namespace {

std::shared_ptr<const Image> decoded(std::string_view bytes, codec::PixelSize fit, double scale) {
  // One positive side is enough to ask for a reduced decode; with both at zero the picture is
  // decoded at its full size.
  auto bitmap = fit.width > 0 || fit.height > 0 ? codec::decodeCovering(bytes, fit) : codec::decode(bytes);
  if (!bitmap) {
    base::logWarning() << "image: " << bytes.size() << " bytes are no picture this kit decodes";
    return Image::empty();
  }
  return Image::withPixels(bitmap->width, bitmap->height, std::move(bitmap->rgba), scale);
}

// Pixels of a side, rounded up and kept within what the codec could ever make.
int pixelsFor(double points, double screenScale) {
  const double pixels = std::ceil(points * screenScale);
  // Written as a negated test so that NaN also gives 0. For ordinary input, 33.5 points at a
  // screen scale of 3 are 100.5 pixels, rounded up to 101.
  if (!(pixels > 0)) return 0;
  // The limit is applied while the value is still a double, because converting one beyond the
  // range of int is undefined.
  return static_cast<int>(std::min(pixels, static_cast<double>(codec::kMaxSide)));
}

}  // namespace

std::shared_ptr<const Image> Image::withData(std::string_view bytes, double scale) { return decoded(bytes, {}, scale); }

std::shared_ptr<const Image> Image::withData(std::string_view bytes, Size shownAt, double screenScale) {
  // The screen scale only sets how many pixels to aim for; the picture itself gets scale 1.
  return decoded(bytes, {pixelsFor(shownAt.width, screenScale), pixelsFor(shownAt.height, screenScale)}, 1.0);
}

std::shared_ptr<const Image> Image::withContentsOfFile(const std::filesystem::path& path) {
  auto bytes = base::files::read(path);
  if (!bytes) {
    base::logOnce(base::LogLevel::Warning, "image-file:" + path.string(), "image: no file at " + path.string());
    return empty();
  }
  return withData(*bytes);
}

namespace {

// The first `limit` bytes of a file, or fewer when it is shorter; nothing when it cannot be read.
std::optional<std::string> readHead(const std::filesystem::path& path, std::size_t limit) {
  std::error_code ec;
  // On some systems a directory opens as a stream and fails only when read, so it is ruled out
  // first.
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(limit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  // A file shorter than the limit sets the end and fail flags, which is expected here; only bad()
  // means a real read error. gcount then gives the true length.
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::shared_ptr<const Image> Image::withContentsOfFileLazily(const std::filesystem::path& path) {
  // The header lies at the start; metadata blocks can push a JPEG's frame header far in.
  constexpr std::size_t kHead = 64 * 1024;
  auto bytes = readHead(path, kHead);
  if (!bytes) return nullptr;
  auto size = codec::pictureSize(*bytes);
  // Only a full head can have cut the header short. A shorter one is already the whole file, and
  // reading it again would find nothing more.
  if (!size && bytes->size() == kHead) {
    bytes = base::files::read(path);
    if (bytes) size = codec::pictureSize(*bytes);
  }
  if (!size) return nullptr;
  auto image = std::make_shared<Image>(size->width, size->height, nullptr, 1.0);
  image->pending_ = std::make_shared<Pending>();
  image->pending_->path = path;
  return image;
}

namespace {

std::optional<NamedFile> lookUpNamedFile(const std::string& name) {
  auto& bundle = base::Bundle::main();
  for (const auto& folder : {std::string(), std::string("images/")}) {
    for (const auto& [file, scale] : candidates(name)) {
      if (auto path = bundle.pathForResource(folder + file)) return NamedFile{*path, scale, path->string() + "|" + name};
    }
  }
  return std::nullopt;
}

std::optional<NamedFile> namedFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  std::string key = base::Bundle::main().resourcePath().string();
  key += '|';
  key += name;
  auto& cache = namedCache();
  std::optional<NamedFile> file;
  {
    // Held during the search as well, so two threads never search for the same name at once. The
    // search must not touch this cache, because the mutex is not recursive.
    std::lock_guard lock(cache.mutex);
    auto known = cache.files.find(key);
    if (known != cache.files.end()) {
      file = known->second;
    } else {
      file = lookUpNamedFile(name);
      // A name that was not found is stored too, as an empty optional.
      cache.files.emplace(std::move(key), file);
    }
  }
  if (!file)
    base::logOnce(base::LogLevel::Warning, "image-missing:" + name, "image: no picture named \"" + name + "\" in the bundle");
  return file;
}

std::shared_ptr<const Image> cachedNamed(const std::string& key) {
  auto& cache = namedCache();
  // The lock ends with this call and is not held while a picture is decoded. Two threads can
  // therefore miss and decode the same picture; asNamed settles which one is kept.
  std::lock_guard lock(cache.mutex);
  auto it = cache.byPath.find(key);
  return it == cache.byPath.end() ? nullptr : it->second;
}

void logCorrupt(const std::filesystem::path& path) {
  base::logOnce(base::LogLevel::Warning, "image-corrupt:" + path.string(),
                "image: " + path.string() + " is not a picture this kit decodes");
}

// The named picture from the cache, else made by `make` from its file's bytes (empty, and
// logged, when `make` finds no picture in them).
std::shared_ptr<const Image> fromNamedFile(
    const std::string& name,
    const std::function<std::shared_ptr<const Image>(const NamedFile&, std::string_view)>& make) {
  auto file = namedFile(name);
  if (!file) return Image::empty();
  if (auto image = cachedNamed(file->key)) return image;
  auto bytes = base::files::read(file->path);
  auto image = bytes ? make(*file, *bytes) : nullptr;
  // A failure is not cached: the next call for the same name reads the file again, though the
  // warning is logged once.
  if (image) return image;
  logCorrupt(file->path);
  return Image::empty();
}

}  // namespace

std::shared_ptr<const Image> Image::asNamed(const std::string& name, const std::string& key, double scale) const {
  // The copy shares the pixels of this picture; only the scale and the name differ.
  auto image = std::make_shared<Image>(*this);
  image->scale_ = scale;
  image->name_ = name;
  auto& cache = namedCache();
  std::lock_guard lock(cache.mutex);
  // emplace leaves an existing entry alone, so when two threads decoded the same file, both get
  // the picture that was stored first.
  return cache.byPath.emplace(key, std::move(image)).first->second;
}

std::shared_ptr<const Image> Image::named(const std::string& name) {
  return fromNamedFile(name, [&](const NamedFile& file, std::string_view bytes) -> std::shared_ptr<const Image> {
    auto bitmap = codec::decode(bytes, {}, codec::Origin::Bundle);
    if (!bitmap) return nullptr;
    return withPixels(bitmap->width, bitmap->height, std::move(bitmap->rgba))->asNamed(name, file.key, file.scale);
  });
}

// A missing or already cached picture reaches the completion before this method returns; otherwise
// the pipeline delivers it later. Callers must cope with both orders.
void Image::loadNamed(const std::string& name, std::function<void(std::shared_ptr<const Image>)> completion) {
  auto file = namedFile(name);
  if (!file) {
    if (completion) completion(empty());
    return;
  }
  if (auto image = cachedNamed(file->key)) {
    if (completion) completion(std::move(image));
    return;
  }
  // The name, file and completion are captured by value because the locals of this call may be
  // gone when the decoding ends.
  ImagePipeline::shared()->decodeResource(file->path, [name, file = *file, completion](std::shared_ptr<const Image> image) {
    if (!image) logCorrupt(file.path);
    auto named = image ? image->asNamed(name, file.key, file.scale) : empty();
    if (completion) completion(std::move(named));
  });
}

std::shared_ptr<const Image> Image::lazily(const std::filesystem::path& path, int width, int height, double scale,
                                           const std::string& name) {
  // The width and height must be those of the decoded file: pixels() rejects a bitmap of another
  // size.
  auto image = std::make_shared<Image>(width, height, nullptr, scale);
  image->name_ = name;
  image->pending_ = std::make_shared<Pending>();
  image->pending_->path = path;
  image->pending_->origin = codec::Origin::Bundle;
  return image;
}

std::shared_ptr<const Image> Image::namedLazily(const std::string& name) {
  return fromNamedFile(name, [&](const NamedFile& file, std::string_view bytes) -> std::shared_ptr<const Image> {
    // Only the size is taken from these bytes; the file is read again when the pixels are first
    // needed. The lazy picture is not put in the cache, but one already decoded under this key is
    // returned instead of it.
    auto size = codec::pictureSize(bytes);
    return size ? lazily(file.path, size->width, size->height, file.scale, name) : nullptr;
  });
}


const std::vector<std::uint8_t>* Image::pixels() const {
  const std::size_t expected = static_cast<std::size_t>(width_) * height_ * 4;
  if (pending_) {
    // Threads that ask at the same time wait here for the one that loads, and copies share the
    // flag through pending_.
    std::call_once(pending_->once, [&] {
      auto bytes = base::files::read(pending_->path);
      auto bitmap = bytes ? codec::decode(*bytes, {}, pending_->origin) : std::nullopt;
      // Callers index the pixels by width_ and height_, so a file whose size has changed since the
      // picture was made must not be accepted.
      if (bitmap && bitmap->width == width_ && bitmap->height == height_)
        pending_->pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(bitmap->rgba));
      else
        logCorrupt(pending_->path);
    });
    return pending_->pixels ? pending_->pixels.get() : nullptr;
  }
  // Null unless the byte count fits the size, which lets callers index without checking again.
  return pixels_ && pixels_->size() == expected && expected > 0 ? pixels_.get() : nullptr;
}

void Image::clearCache() {
  auto& cache = namedCache();
  std::lock_guard lock(cache.mutex);
  // Pictures still in use live on through their own shared_ptr. Clearing the file map as well
  // makes names that were missing be searched for again.
  cache.byPath.clear();
  cache.files.clear();
}

const std::vector<std::uint8_t>& Image::rgba() const {
  if (!pending_) return pixels_ ? *pixels_ : noPixels();
  const auto* own = pixels();
  // The result is a reference, so a picture without pixels answers the shared empty vector and not
  // a temporary.
  return own ? *own : noPixels();
}

std::array<std::uint8_t, 4> Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const auto* own = pixels();
  if (!own) return {0, 0, 0, 0};
  // Rows follow each other without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 *
  // 10 + 3) * 4 = 92.
  const auto* p = own->data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::string Image::jpegData(double quality) const {
  const auto* own = pixels();
  if (!own) return {};
  // 0.0 maps to the codec's smallest setting, 1.0 to its best.
  int codecQuality = std::clamp(static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), 1, 100);
  return codec::encodeJpeg({width_, height_, *own}, codecQuality);
}

std::string Image::pngData() const {
  const auto* own = pixels();
  if (!own) return {};
  return codec::encodePng({width_, height_, *own});
}

std::shared_ptr<const Image> Image::render(int width, int height, Point origin, double factorX, double factorY,
                                          double scale) const {
  // The factors are output pixels per point of this picture, and origin is where its top left
  // corner lands in the output. The factors are divisors below, so they must be positive.
  if (width <= 0 || height <= 0 || factorX <= 0 || factorY <= 0) return empty();
  const auto* own = pixels();
  if (!own) return empty();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
  const auto& src = *own;
  // Coordinates beyond the border repeat the edge pixel, so blending at the border needs no
  // special case.
  auto sample = [&](int x, int y, int c) {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return static_cast<double>(src[(static_cast<std::size_t>(y) * width_ + x) * 4 + c]);
  };
  // Works backwards from each output pixel and blends the four source pixels around the spot. At
  // factor 0.5 and source scale 1, output pixel 0 maps to 0.5 / 0.5 - 0.5 = 0.5, halfway between
  // source pixels 0 and 1.
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      // The output pixel's centre in source pixels.
      double sx = ((px + 0.5 - origin.x) / factorX) * scale_ - 0.5;
      double sy = ((py + 0.5 - origin.y) / factorY) * scale_ - 0.5;
      // Output pixels that fall outside the picture keep the zero fill and stay transparent.
      if (sx < -0.5 || sy < -0.5 || sx > width_ - 0.5 || sy > height_ - 0.5) continue;
      // floor, not a plain cast, keeps the weights between 0 and 1: -0.3 gives x0 = -1 and fx =
      // 0.7, where a cast would give 0 and -0.3.
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      double fx = sx - x0, fy = sy - y0;
      auto* dst = out.data() + (static_cast<std::size_t>(py) * width + px) * 4;
      for (int c = 0; c < 4; ++c) {
        double top = sample(x0, y0, c) * (1 - fx) + sample(x0 + 1, y0, c) * fx;
        double bottom = sample(x0, y0 + 1, c) * (1 - fx) + sample(x0 + 1, y0 + 1, c) * fx;
        dst[c] = static_cast<std::uint8_t>(std::clamp(std::lround(top * (1 - fy) + bottom * fy), 0L, 255L));
      }
    }
  }
  return withPixels(width, height, std::move(out), scale);
}

std::shared_ptr<const Image> Image::scaledToSize(Size target) const {
  int width = static_cast<int>(std::lround(target.width)), height = static_cast<int>(std::lround(target.height));
  Size own = size();
  if (own.width <= 0 || own.height <= 0) return empty();
  // Each side has its own factor, so the picture is stretched when the proportions differ. A
  // target side that rounds to 0 makes render answer the empty picture.
  return render(width, height, {0, 0}, target.width / own.width, target.height / own.height);
}

std::shared_ptr<const Image> Image::scaledAndCroppedToSize(Size target, double scale) const {
  if (!(scale > 0)) return empty();
  int width = static_cast<int>(std::lround(target.width * scale));
  int height = static_cast<int>(std::lround(target.height * scale));
  Size own = size();
  if (own.width <= 0 || own.height <= 0) return empty();
  if (own == target) return render(width, height, {0, 0}, scale, scale, scale);
  double widthFactor = target.width / own.width, heightFactor = target.height / own.height;
  // The larger factor makes the picture cover the target, and the excess of the other side is cut
  // equally at both ends. For a size of 100 by 50 into 50 by 50 at scale 2, the factors are 0.5
  // and 1, so 1 is used; origin.x is (50 - 100) / 2 * 2 = -50 pixels, which cuts 25 points from
  // the left and from the right.
  double factor = std::max(widthFactor, heightFactor);
  Point origin;
  if (widthFactor > heightFactor) origin.y = (target.height - own.height * factor) / 2 * scale;
  if (heightFactor > widthFactor) origin.x = (target.width - own.width * factor) / 2 * scale;
  return render(width, height, origin, factor * scale, factor * scale, scale);
}

std::shared_ptr<const Image> Image::resizableImage(EdgeInsets capInsets, ResizingMode mode) const {
  // The copy shares the pixels, or the pending load of a lazy picture. The insets and mode are
  // only recorded here; nothing is redrawn.
  auto copy = std::make_shared<Image>(*this);
  copy->resizable_ = true;
  copy->capInsets_ = capInsets;
  copy->resizingMode_ = mode;
  return copy;
}

}  // namespace ui
