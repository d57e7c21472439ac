#include "Circle/CircleRecords.h"

#include "base/KeyValue.h"

namespace CircleRecords {

RelaNameMode post(const base::Value& dictionary) { return base::kv::from<RelaNameMode>(dictionary); }

std::optional<RelaNameDetailMode> detail(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  if (!data.is_object()) return std::nullopt;
  return base::kv::from<RelaNameDetailMode>(data);
}

NiMode niMode(const base::Value& reply) { return base::kv::from<NiMode>(base::member(reply, "user")); }

void appendCommentPage(RelaNameDetailMode& detail, const base::Value& reply, bool firstPage) {
  if (firstPage) detail.commlist.clear();
  for (auto& comment : base::kv::arrayOf<CommentSecondModel>(base::member(reply, "list")))
    detail.commlist.push_back(std::move(comment));
}

}  // namespace CircleRecords
