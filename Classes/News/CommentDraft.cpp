#include "News/CommentDraft.h"

#include "base/UserDefaults.h"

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
  defaults.synchronize();
}
