// Arbitrary bytes as the composer's draft files: as a picture file ("a.txt", "b.txt") they
// give at most nine pictures' data, each of them data of the archive, and what they give
// archives again and reads back the same; as a text file ("aa.txt", "bb.txt") they give no
// text (not UTF-8) or UTF-8 of at most the limit, and a text read back reads the same; as the
// mark of a post on its way ("aa.sent.plist", "bb.sent.plist") they give no mark or one of at
// most nine pictures that marks again and reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Circle/PublishDrafts.h"
#include "FuzzSupport.h"
#include "base/Text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> pictures = PublishDrafts::picturesOf(bytes);
  if (pictures.size() > PublishDrafts::kMostPictures) std::abort();
  if (!pictures.empty()) {
    const auto again = PublishDrafts::archiveOf(pictures);
    if (!again || PublishDrafts::picturesOf(*again) != pictures) std::abort();
  }

  if (const std::optional<PublishDrafts::Mark> mark = PublishDrafts::markFrom(bytes)) {
    if (mark->jpegs && mark->jpegs->size() > PublishDrafts::kMostPictures) std::abort();
    const auto again = PublishDrafts::markOf(*mark);
    if (!again || PublishDrafts::markFrom(*again) != mark) std::abort();
  }

  for (std::size_t limit : {std::size_t{140}, std::size_t{2000}}) {
    const std::optional<std::string> text = PublishDrafts::textOf(bytes, limit);
    if (!text) continue;
    if (!base::text::isUtf8(*text) || base::text::utf16Length(*text) > limit) std::abort();
    if (PublishDrafts::textOf(*text, limit) != text) std::abort();
  }
  return 0;
}
