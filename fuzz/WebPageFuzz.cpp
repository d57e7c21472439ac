// Arbitrary bytes as a page the web view reads: its frame sources are found in one pass, each
// is shorter than the page, and each resolves against the page's address. Nothing may crash or
// take longer than the page is long, whatever the length of a tag.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "ui/WebView.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view page = fuzz::text(data, size);
  for (const auto& source : ui::WebView::frameSources(page)) {
    if (source.empty() || source.size() >= page.size()) std::abort();
    if (ui::WebView::resolve("http://example.org/a/page.html", source).empty()) std::abort();
  }
  return 0;
}
