// Arbitrary bytes as the JSON of the circle's replies: the unread counters, a feed's posts,
// a post's page with its comments and praisers, the anonymous identity, a page of comments,
// and every other record the circle's replies fill. No JSON may crash a reading; a record
// comes only from an object; no more comments or praisers than the reply's lists hold
// objects; a post always starts folded; a comment page only adds.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/CircleRecords.h"
#include "Circle/CommitMode.h"
#include "Circle/interestedMode.h"
#include "Circle/refshMessMode.h"
#include "FuzzSupport.h"
#include "base/KeyValue.h"
#include "base/Value.h"

namespace {

template <typename Post>
void checkLists(const Post& post, const base::Value& source) {
  if (post.commlist.size() != fuzz::objectsIn(base::member(source, "commlist"))) std::abort();
  if (post.praiselist.size() != fuzz::objectsIn(base::member(source, "praiselist"))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;

  const CircleApi::Unread unread = CircleApi::unreadFrom(reply);
  if (unread.hasMessage != base::member(reply, "message").is_object()) std::abort();
  base::kv::from<refshMessMode>(reply);

  const base::Value& list = base::member(reply, "list");
  if (list.is_array()) {
    for (const auto& row : list) {
      const RelaNameMode post = CircleRecords::post(row);
      if (post.isShow) std::abort();
      if (row.is_object()) checkLists(post, row);
      base::kv::from<interestedMode>(row);
      base::kv::from<CommitMode>(row);
    }
  }

  auto detail = CircleRecords::detail(reply);
  const base::Value& payload = base::member(reply, "data");
  if (detail.has_value() != payload.is_object()) std::abort();
  CircleRecords::niMode(reply);
  if (detail) {
    checkLists(*detail, payload);
    const std::size_t before = detail->commlist.size();
    CircleRecords::appendCommentPage(*detail, reply, false);
    if (detail->commlist.size() != before + fuzz::objectsIn(list)) std::abort();
    CircleRecords::appendCommentPage(*detail, reply, true);
    if (detail->commlist.size() != fuzz::objectsIn(list)) std::abort();
  }
  return 0;
}
