// Arbitrary bytes as a page the web view reads: its title and links are found in one pass.
// No text or address comes out longer than the page went in, there are never more links
// than anchors could fit in it, and each address resolves against the page's. Nothing may
// crash or take longer than the page is long, whatever the number of links or the length
// of a link's text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "ui/WebView.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view page = fuzz::text(data, size);
  const ui::WebView::Outline outline = ui::WebView::outline(page);
  if (outline.title.size() > page.size()) std::abort();
  // The shortest anchor with an address is "<a href>".
  if (outline.links.size() > page.size() / 8) std::abort();
  std::size_t shown = 0;
  for (const auto& link : outline.links) {
    shown += link.text.size() + link.url.size();
    if (ui::WebView::resolve("http://example.org/a/page.html", link.url).empty()) std::abort();
  }
  if (shown > page.size()) std::abort();
  return 0;
}
