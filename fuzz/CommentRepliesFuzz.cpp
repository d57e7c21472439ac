// Arbitrary bytes as the JSON of a comment-list reply, read as a page of comments, each
// comment with its writer, replies, name lines and reply targets. No reply may crash a
// reading; a comment has an id exactly when its `id` is a whole 32-bit number, and only
// such a comment can be answered, under that id; the replies are exactly the object
// entries of a `list`; a praise count is never below nothing; a reply can be answered
// only under a comment id that reads back as the same number.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "News/CommentModel.h"
#include "News/NewsApi.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const auto page = NewsApi::articlePageFrom(reply);
  if (!page) return 0;
  for (const auto& row : page->rows) {
    const CommentModel comment = CommentModel::from(row);
    const auto id = commentIdOf(base::member(row, "id"));
    if (comment.hasId != id.has_value() || (id && comment.id != *id)) std::abort();
    if (comment.praiseNum < 0) std::abort();
    const auto target = CommentTarget::toComment(comment);
    if (target.has_value() != comment.hasId) std::abort();
    if (target && target->pid != std::to_string(comment.id)) std::abort();
    (void)comment.author();
    std::size_t objects = 0;
    const base::Value& list = base::member(row, "list");
    if (list.is_array())
      for (const auto& entry : list) objects += entry.is_object() ? 1 : 0;
    const auto replies = comment.replies();
    if (replies.size() != objects) std::abort();
    for (const auto& entry : replies) {
      const SubListModel answer = SubListModel::from(entry);
      const std::string line = answer.nameLine();
      if (!line.empty() && !SubCommentModel::from(answer.doc).name.empty() &&
          line.rfind(SubCommentModel::from(answer.doc).name, 0) != 0)
        std::abort();
      if (const auto to = CommentTarget::toReply(answer)) {
        const auto pid = commentIdOf(base::Value(to->pid));
        if (!pid || std::to_string(*pid) != to->pid) std::abort();
      }
    }
  }
  return 0;
}
