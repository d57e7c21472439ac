/*
 * Turns the server's comment values into records, and a chosen record into the target a new text
 * is sent to. The from() functions fill a record from an object and leave its defaults for other
 * values. Ids pass through commentIdOf, so praising and answering work on a checked number or not
 * at all.
 */
#include "News/CommentModel.h"

#include <cmath>
#include <string_view>

#include "base/CheckedNumber.h"

SubCommentModel SubCommentModel::from(const base::Value& person) {
  SubCommentModel model;
  if (person.is_object()) base::kv::fill(model, person);
  return model;
}

SubListModel SubListModel::from(const base::Value& entry) {
  SubListModel model;
  if (entry.is_object()) base::kv::fill(model, entry);
  return model;
}

// The view points into `record` or `scratch`, so it must be used before either changes.
std::string_view commentText(const base::Value& record, std::string_view key, std::string& scratch) {
  if (!record.is_object()) return {};
  const base::Value& value = base::member(record, key);
  if (value.is_string()) return value.get_ref<const std::string&>();
  scratch.clear();
  base::kv::detail::read(scratch, value);
  return scratch;
}

void SubListModel::nameLineInto(const base::Value& doc, const base::Value& todoc, std::string& line) {
  std::string scratch;
  // Copied into `line` first, because reading the addressee may overwrite a name held in
  // `scratch`.
  line.assign(commentText(doc, "name", scratch));
  const std::string_view addressee = commentText(todoc, "name", scratch);
  if (addressee.empty()) return;
  line += " 对 ";
  line += addressee;
  line += " 回复";
}

CommentModel CommentModel::from(const base::Value& comment) {
  CommentModel model;
  if (!comment.is_object()) return model;
  base::kv::fill(model, comment);
  // A praise count below nothing is none.
  if (model.praiseNum < 0) model.praiseNum = 0;
  // Replaces whatever fill() left in `id`: "12" gives 12, while 1.5 gives 0 with hasId false.
  const auto id = commentIdOf(base::member(comment, "id"));
  model.hasId = id.has_value();
  model.id = id.value_or(0);
  return model;
}

std::vector<base::Value> CommentModel::replies() const {
  std::vector<base::Value> entries;
  if (!list.is_array()) return entries;
  for (const auto& entry : list)
    if (entry.is_object()) entries.push_back(entry);
  return entries;
}

// Both sides need hasId, or comments without an id would match each other on 0.
void countPraise(std::vector<CommentModel>& rows, const CommentModel& praised) {
  for (auto& shown : rows)
    if (shown.hasId && praised.hasId && shown.id == praised.id) ++shown.praiseNum;
}

std::optional<int> commentIdOf(const base::Value& value) {
  // A whole number, or the digits of one; a fraction is no identifier.
  if (value.is_number_float() && std::floor(value.get<double>()) != value.get<double>()) return std::nullopt;
  if (value.is_number()) return base::checkedNumber<int>(value);
  if (!value.is_string()) return std::nullopt;
  std::string_view text = value.get_ref<const std::string&>();
  // "+12" is read as "12".
  if (text.starts_with('+')) text.remove_prefix(1);
  return base::checkedNumber<int>(text, base::NumberReading::Integer);
}

std::optional<CommentTarget> CommentTarget::toComment(const CommentModel& comment) {
  if (!comment.hasId) return std::nullopt;
  CommentTarget target;
  const std::string writer = comment.author().id;
  // A writer without an id leaves "0", as for the article, but `pid` still names the comment.
  if (!writer.empty()) target.toUserid = writer;
  target.pid = std::to_string(comment.id);
  return target;
}

std::optional<CommentTarget> CommentTarget::toReply(const SubListModel& reply) {
  // Takes the enclosing comment's id, not the reply's own; the text is wrapped to pass the same
  // check.
  const auto pid = commentIdOf(base::Value(reply.pid));
  if (!pid) return std::nullopt;
  CommentTarget target;
  const std::string writer = SubCommentModel::from(reply.doc).id;
  if (!writer.empty()) target.toUserid = writer;
  target.pid = std::to_string(*pid);
  return target;
}
