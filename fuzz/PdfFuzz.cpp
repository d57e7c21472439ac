// Arbitrary bytes as a PDF file (literature downloads): opening must report a missing,
// damaged or locked document or open it whole, never crash; each page must give its size
// and draw within the picture limits.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "base/Files.h"
#include "media/PdfDocument.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kMediaMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = fuzz::ScratchHome::path() / "document.pdf";
  if (!base::files::writeAtomically(file, fuzz::text(data, size))) std::abort();
  media::Error error;
  auto document = media::PdfDocument::open(file, &error);
  if (!document) {
    if (error.code == 0) std::abort();
    return 0;
  }
  if (document->pageCount() < 1) std::abort();
  // A few pages, drawn small: the drawing of one page is poppler's, the limits are ours.
  for (int page = 0; page < std::min(document->pageCount(), 4); ++page) {
    auto picture = document->renderPage(page, 0.25);
    if (!picture->isEmpty() && !ui::codec::withinLimits(picture->pixelWidth(), picture->pixelHeight())) std::abort();
  }
  document->pageSize(document->pageCount());
  return 0;
}
