#include "News/CommentDraft.h"

#include "base/CheckedNumber.h"
#include "base/UserDefaults.h"

namespace {

// The mark an earlier version kept in the user defaults.
std::string sentDefaultsKey(const std::string& articleId, const std::string& pid) {
  return commentDraftKey(articleId, pid) + "#sent";
}

KeptSends::Send keptOf(const SentComment& sent) {
  KeptSends::Send kept{sent.text, sent.stage, sent.newest, base::Value{{"level", sent.level}}};
  if (sent.draftBefore) kept.fields["draft"] = *sent.draftBefore;
  return kept;
}

// Removes the mark an earlier version kept, where it stands; whether the defaults changed.
bool removeDefaultsMark(const std::string& articleId, const std::string& pid) {
  auto& defaults = base::UserDefaults::standard();
  const std::string key = sentDefaultsKey(articleId, pid);
  if (defaults.objectForKey(key).is_null()) return false;
  defaults.removeObjectForKey(key);
  return true;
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
  // No draft, and none stored: nothing to write.
  if (commentDraft(articleId, pid) == text ||
      (text.empty() && defaults.objectForKey(commentDraftKey(articleId, pid)).is_null()))
    return;
  defaults.setObject(base::Value(text), commentDraftKey(articleId, pid));
  defaults.synchronize();
}

void removeCommentDraft(const std::string& articleId, const std::string& pid) {
  unmarkCommentSent(articleId, pid);
  auto& defaults = base::UserDefaults::standard();
  const std::string key = commentDraftKey(articleId, pid);
  if (defaults.objectForKey(key).is_null()) return;
  defaults.removeObjectForKey(key);
  defaults.synchronize();
}

std::optional<SentComment> sentComment(const std::string& articleId, const std::string& pid) {
  if (const std::optional<KeptSends::Send> kept = KeptSends::find(commentSendKey(articleId, pid))) {
    const auto level = base::checkedNumber<int>(base::member(kept->fields, "level"), base::NumberReading::Integer);
    if (!level) return std::nullopt;
    SentComment sent{kept->text, *level, kept->newest, kept->stage, std::nullopt};
    if (const base::Value& draft = base::member(kept->fields, "draft"); draft.is_string())
      sent.draftBefore = draft.get<std::string>();
    return sent;
  }
  const base::Value stored = base::UserDefaults::standard().objectForKey(sentDefaultsKey(articleId, pid));
  if (!stored.is_object()) return std::nullopt;
  const base::Value& text = base::member(stored, "text");
  const auto level = base::checkedNumber<int>(base::member(stored, "level"), base::NumberReading::Integer);
  const base::Value& newest = base::member(stored, "newest");
  if (!text.is_string() || !level || !(newest.is_null() || newest.is_string())) return std::nullopt;
  SentComment sent{text.get<std::string>(), *level, std::nullopt, KeptSends::Stage::Out, std::nullopt};
  if (newest.is_string()) sent.newest = newest.get<std::string>();
  return sent;
}

std::optional<base::storage::WriteFault> markCommentSent(const std::string& articleId, const std::string& pid,
                                                         const SentComment& sent) {
  return KeptSends::keep(commentSendKey(articleId, pid), keptOf(sent));
}

void unmarkCommentSent(const std::string& articleId, const std::string& pid) {
  KeptSends::drop(commentSendKey(articleId, pid));
  if (removeDefaultsMark(articleId, pid)) base::UserDefaults::standard().synchronize();
}

void markCommentRefused(const std::string& articleId, const std::string& pid, const SentComment& sent) {
  KeptSends::settle(commentSendKey(articleId, pid), keptOf(sent), SendFate::NotTaken);
}

std::string commentSendKey(const std::string& articleId, const std::string& pid) {
  return KeptSends::keyOf("news.comment\n" + articleId, pid);
}
