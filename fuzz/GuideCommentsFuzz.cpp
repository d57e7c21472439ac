// Arbitrary bytes as the JSON of a guide's comment-list reply, read as the guide's comment
// screen reads it: the page of comments and the guide's count, each comment with its writer,
// its replies and whom the bar would answer. No reply may crash a reading; the rows are
// exactly the object entries of a `list` (none for anything else); a comment can be
// answered exactly when its `id` is a whole 32-bit number, under that id; a praise count is
// never below nothing; a reply is answered only under a comment id that reads back as the
// same number.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "News/NewsApi.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const CommentPage page = NewsApi::commentPageFrom(CommentBoard::Guides, reply).value();
  const base::Value& list = base::member(reply, "list");
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& entry : list) objects += entry.is_object() ? 1 : 0;
  if (page.rows.size() != objects) std::abort();
  const base::Value& count = base::member(reply, "commentNum");
  if (!page.commentNum || (!count.is_number() && !count.is_string() && *page.commentNum != 0)) std::abort();
  for (const CommentModel& comment : page.rows) {
    if (comment.praiseNum < 0) std::abort();
    const auto target = CommentTarget::toComment(comment);
    if (target.has_value() != comment.hasId) std::abort();
    if (target && target->pid != std::to_string(comment.id)) std::abort();
    if (target && target->toUserid.empty()) std::abort();
    for (const auto& entry : comment.replies()) {
      const auto to = CommentTarget::toReply(SubListModel::from(entry));
      if (!to) continue;
      const auto pid = commentIdOf(base::Value(to->pid));
      if (!pid || std::to_string(*pid) != to->pid || to->toUserid.empty()) std::abort();
    }
  }
  return 0;
}
