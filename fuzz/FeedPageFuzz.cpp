// Arbitrary bytes as the JSON of a feed's list reply: the page it makes and the height of
// every post's row as the real-name and the anonymous feed give it. No JSON may crash a
// reading or hang a measure; a post comes only from an object; a page without a list array
// has no posts; every height is a finite number no smaller than the row's fixed parts.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Circle/CircleApi.h"
#include "Circle/FalseRelaNameTableViewCell.h"
#include "Circle/RelaNameView.h"
#include "FuzzSupport.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const CircleApi::FeedPage page = CircleApi::feedPageFrom(reply);
  const base::Value& list = base::member(reply, "list");
  if (page.noList != !list.is_array()) std::abort();
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& entry : list) objects += entry.is_object() ? 1 : 0;
  if (page.posts.size() != objects) std::abort();
  for (const RelaNameMode& post : page.posts) {
    const double realName = RelaNameView::rowHeight(post);
    const double anonymous = FalseRelaNameTableViewCell::heightFor(post);
    if (!std::isfinite(realName) || realName < 114 || !std::isfinite(anonymous) || anonymous < 183) std::abort();
  }
  return 0;
}
