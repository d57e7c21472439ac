#include "News/CommentModel.h"

#include <charconv>
#include <cmath>
#include <limits>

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

void countPraise(std::vector<CommentModel>& rows, const CommentModel& praised) {
  for (auto& shown : rows)
    if (shown.hasId && praised.hasId && shown.id == praised.id) ++shown.praiseNum;
}

std::optional<int> commentIdOf(const base::Value& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<unsigned long long>();
    if (number > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(number);
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  int number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return number;
}

std::optional<CommentTarget> CommentTarget::toComment(const CommentModel& comment) {
  if (!comment.hasId) return std::nullopt;
  CommentTarget target;
  const std::string writer = comment.author().id;
  if (!writer.empty()) target.toUserid = writer;
  target.pid = std::to_string(comment.id);
  return target;
}

std::optional<CommentTarget> CommentTarget::toReply(const SubListModel& reply) {
  const auto pid = commentIdOf(base::Value(reply.pid));
  if (!pid) return std::nullopt;
  CommentTarget target;
  const std::string writer = SubCommentModel::from(reply.doc).id;
  if (!writer.empty()) target.toUserid = writer;
  target.pid = std::to_string(*pid);
  return target;
}
