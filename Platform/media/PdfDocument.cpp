/*
 * Opens PDF files with poppler and draws their pages as RGBA pictures. PdfDocument::open hands out
 * an object only after all its checks pass, so an instance holds an unlocked document of at least
 * one page. Both page methods rely on that and on the page count taken at construction. Drawing
 * measures the page through pageSize first, so that an oversized one is refused before poppler
 * renders it.
 */
#include "media/PdfDocument.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <string_view>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page.h>
#include <poppler-page-renderer.h>

#include "base/Files.h"
#include "base/Log.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"

namespace media {

namespace {

// Where a PDF writer puts the end marker: within the last kilobyte of the file.
constexpr std::size_t kTailBytes = 1024;

// The handler is global to poppler, so it is installed once per process; a concurrent first open
// waits until it is in place.
void routePopplerMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    poppler::set_debug_error_function(
        [](const std::string& message, void*) { base::logDebug() << "poppler: " << message; }, nullptr);
  });
}

// A file cut short loses its end marker; poppler would rebuild what it can and
// show part of a document, so such a file counts as damaged before poppler sees it.
bool looksComplete(std::string_view bytes) {
  // A file shorter than five bytes gives a shorter piece here and fails the comparison.
  if (bytes.substr(0, 5) != "%PDF-") return false;
  std::string_view tail = bytes.size() > kTailBytes ? bytes.substr(bytes.size() - kTailBytes) : bytes;
  return tail.find("%%EOF") != std::string_view::npos;
}

}  // namespace

// `document_` is declared before `pageCount_` and so is initialised first; the count must be read
// from the member, as the parameter has been moved from. The document must not be null.
PdfDocument::PdfDocument(std::unique_ptr<poppler::document> document)
    : document_(std::move(document)), pageCount_(document_->pages()) {}

// Defined here because the header only declares poppler::document, and unique_ptr needs the
// complete type to delete it.
PdfDocument::~PdfDocument() = default;

std::shared_ptr<PdfDocument> PdfDocument::open(const std::filesystem::path& path, Error* error) {
  // Each refusal goes through here: it fills `error` if the caller gave one, logs the path and
  // returns null.
  auto failWith = [&](int code, const char* text) -> std::shared_ptr<PdfDocument> {
    if (error) *error = Error{kErrorDomain, code, text, ""};
    base::logWarning() << "pdf: " << path.string() << ": " << text;
    return nullptr;
  };
  routePopplerMessages();
  if (!base::files::exists(path) || base::files::isDirectory(path)) return failWith(kErrorMissing, "The document does not exist.");
  auto bytes = base::files::read(path);
  if (!bytes) return failWith(kErrorMissing, "The document cannot be read.");
  if (!looksComplete(*bytes)) return failWith(kErrorDamaged, "The document is damaged.");

  // load_from_data takes a vector of char and swaps its contents into the document on success, so
  // this local need not outlive it.
  std::vector<char> data(bytes->begin(), bytes->end());
  std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
  if (!document) return failWith(kErrorDamaged, "The document is damaged.");
  // Asked before the page count, so that a protected file is reported as locked and not as one
  // without pages.
  if (document->is_locked()) return failWith(kErrorLocked, "The document is protected by a password.");
  if (document->pages() < 1) return failWith(kErrorDamaged, "The document has no pages.");
  return std::shared_ptr<PdfDocument>(new PdfDocument(std::move(document)));
}

std::optional<ui::Size> PdfDocument::pageSize(int index) const {
  if (index < 0 || index >= pageCount_) return std::nullopt;
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page) return std::nullopt;
  poppler::rectf box = page->page_rect(poppler::media_box);
  ui::Size size{box.width(), box.height()};
  // Landscape and seascape are quarter turns, so a 595 × 842 box is shown as 842 × 595. Upside
  // down keeps its sides.
  if (page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape)
    std::swap(size.width, size.height);
  return size;
}

std::shared_ptr<const ui::Image> PdfDocument::renderPage(int index, double scale) const {
  // A page drawn no larger than any picture the application decodes; a media box that is
  // empty, inverted or not finite draws nothing.
  auto size = pageSize(index);
  // Written as a negation so that a scale that is not a number is refused along with zero and
  // negative ones.
  if (!size || !(scale > 0)) return ui::Image::empty();
  // Rounds up so a partly covered last pixel is kept: 595 points at scale 0.5 are 297.5, hence 298
  // pixels.
  const double pixelsWide = std::ceil(size->width * scale), pixelsHigh = std::ceil(size->height * scale);
  // Every comparison is false for a value that is not a number, so the negation catches it. The
  // range must be tested before the casts, as converting an out-of-range double to an integer is
  // undefined.
  if (!(pixelsWide >= 1 && pixelsHigh >= 1 && pixelsWide <= ui::codec::kMaxSide && pixelsHigh <= ui::codec::kMaxSide) ||
      !ui::codec::withinLimits(static_cast<std::int64_t>(pixelsWide), static_cast<std::int64_t>(pixelsHigh))) {
    base::logWarning() << "pdf: page " << index << " of " << size->width << " × " << size->height
                       << " points is too large to draw at scale " << scale;
    return ui::Image::empty();
  }
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page) return ui::Image::empty();

  poppler::page_renderer renderer;
  renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
  renderer.set_image_format(poppler::image::format_argb32);
  renderer.set_paper_color(0xFFFFFFFF);
  // A point is 1/72 inch, so 72 dpi gives one pixel a point and scale 2 gives 144 dpi.
  const double dpi = 72.0 * scale;
  poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  // The loop below reads four-byte words, so any other format must stop here.
  if (!image.is_valid() || image.format() != poppler::image::format_argb32) return ui::Image::empty();

  const int width = image.width(), height = image.height();
  // The cast comes first so that the whole product is computed in size_t and not in int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // Source rows are found by bytes_per_row, which may include padding; the output rows are packed
  // without any.
  for (int y = 0; y < height; ++y) {
    // Each pixel is a native-endian 32-bit ARGB word, opaque on the white paper.
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.const_data() + static_cast<std::size_t>(y) * image.bytes_per_row());
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x];
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // The shifts work on the word's value, so the machine's byte order does not matter:
      // 0xFF102030 is stored as 10 20 30 FF.
      out[0] = static_cast<std::uint8_t>(argb >> 16);
      out[1] = static_cast<std::uint8_t>(argb >> 8);
      out[2] = static_cast<std::uint8_t>(argb);
      out[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  // Passing the scale keeps the size in points: 1224 pixels at scale 2 stand for 612 points.
  return ui::Image::withPixels(width, height, std::move(rgba), scale);
}

}  // namespace media
