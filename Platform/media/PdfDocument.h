#pragma once
// A PDF document opened with poppler: how many pages it has, how large each is, and
// each page drawn into a picture.
// A missing file, or one that is not a readable PDF, is reported as such and
// never opened half-way.

#include <filesystem>
#include <memory>
#include <optional>

#include "media/Error.h"
#include "ui/Geometry.h"

namespace poppler {
class document;
}
namespace ui {
class Image;
}

namespace media {

class PdfDocument {
 public:
  static constexpr const char* kErrorDomain = "media.PDF";
  static constexpr int kErrorMissing = 1;
  static constexpr int kErrorDamaged = 2;
  static constexpr int kErrorLocked = 3;

  static std::shared_ptr<PdfDocument> open(const std::filesystem::path& path, Error* error = nullptr);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int pageCount() const { return pageCount_; }
  // The media box of page `index` (from 0) in points (1/72 inch), turned as the page is
  // shown; nothing for a page that is not there.
  std::optional<ui::Size> pageSize(int index) const;
  // Page `index` on white, as a picture of the page's size in points with `scale`
  // pixels a point; an empty picture for a page that is not there or cannot be drawn.
  std::shared_ptr<const ui::Image> renderPage(int index, double scale = 1.0) const;

 private:
  explicit PdfDocument(std::unique_ptr<poppler::document> document);

  std::unique_ptr<poppler::document> document_;
  int pageCount_ = 0;
};

}  // namespace media
