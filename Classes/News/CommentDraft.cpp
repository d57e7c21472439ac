#include "News/CommentDraft.h"

#include "base/CheckedNumber.h"
#include "base/UserDefaults.h"

namespace {

std::string sentKey(const std::string& articleId, const std::string& pid) {
  return commentDraftKey(articleId, pid) + "#sent";
}

}  // namespace

std::string commentDraftKey(const std::string& articleId, const std::string& pid) {
  return articleId + "_" + (pid.empty() ? std::string("0") : pid) + "_themeid.txt";
}

std::optional<std::string> commentDraft(const std::string& articleId, const std::string& pid) {
  const base::Value stored = base::UserDefaults::standard().objectForKey(commentDraftKey(articleId, pid));
  if (!stored.is_string()) return std::nullopt;
  return stored.get<std::string>();
}

void storeCommentDraft(const std::string& articleId, const std::string& pid, const std::string& text) {
  auto& defaults = base::UserDefaults::standard();
  defaults.setObject(base::Value(text), commentDraftKey(articleId, pid));
  defaults.synchronize();
}

void removeCommentDraft(const std::string& articleId, const std::string& pid) {
  auto& defaults = base::UserDefaults::standard();
  defaults.removeObjectForKey(commentDraftKey(articleId, pid));
  defaults.removeObjectForKey(sentKey(articleId, pid));
  defaults.synchronize();
}

std::optional<SentComment> sentComment(const std::string& articleId, const std::string& pid) {
  const base::Value stored = base::UserDefaults::standard().objectForKey(sentKey(articleId, pid));
  if (!stored.is_object()) return std::nullopt;
  const base::Value& text = base::member(stored, "text");
  const auto level = base::checkedNumber<int>(base::member(stored, "level"), base::NumberReading::Integer);
  const base::Value& newest = base::member(stored, "newest");
  if (!text.is_string() || !level || !(newest.is_null() || newest.is_string())) return std::nullopt;
  SentComment sent{text.get<std::string>(), *level, std::nullopt};
  if (newest.is_string()) sent.newest = newest.get<std::string>();
  return sent;
}

bool markCommentSent(const std::string& articleId, const std::string& pid, const SentComment& sent) {
  auto& defaults = base::UserDefaults::standard();
  const std::string key = sentKey(articleId, pid);
  const std::string draftKey = commentDraftKey(articleId, pid);
  const base::Value before = defaults.objectForKey(key);
  const base::Value draftBefore = defaults.objectForKey(draftKey);
  base::Value mark = {{"text", sent.text}, {"level", sent.level}};
  if (sent.newest) mark["newest"] = *sent.newest;
  // The draft holds what was sent: a draft that differs from the mark is one the doctor wrote
  // after it.
  if (defaults.setObject(std::move(mark), key) && defaults.setObject(base::Value(sent.text), draftKey) &&
      defaults.synchronize())
    return true;
  // A mark of a comment that never left would speak of a send that did not happen.
  defaults.setObject(before, key);
  defaults.setObject(draftBefore, draftKey);
  return false;
}

void unmarkCommentSent(const std::string& articleId, const std::string& pid) {
  auto& defaults = base::UserDefaults::standard();
  defaults.removeObjectForKey(sentKey(articleId, pid));
  defaults.synchronize();
}
