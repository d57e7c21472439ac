#pragma once
// Where an unsent comment on an article waits: one text per article and doctor in the
// user defaults, under "<article id>_<pid>_themeid.txt" (the ending names no file). A
// visitor's drafts are kept under the pid "0". The article page and its comment list read
// and write the same draft. Beside it, under the same key followed by "#sent", from before a
// comment on the article leaves until the answer says whether the service took it, the mark of
// that send (its text and level), so that a draft whose comment the service may hold is never
// offered again as unsent.

#include <optional>
#include <string>

std::string commentDraftKey(const std::string& articleId, const std::string& pid);

// The stored draft; nothing when none is stored or what is stored is no text.
std::optional<std::string> commentDraft(const std::string& articleId, const std::string& pid);
// Writes the draft at once (an earlier value of any kind is replaced).
void storeCommentDraft(const std::string& articleId, const std::string& pid, const std::string& text);
// Removes the draft and its mark at once, in one write.
void removeCommentDraft(const std::string& articleId, const std::string& pid);

// What a send of a comment took out, as its mark keeps it.
struct SentComment {
  std::string text;
  int level = 0;
  // The newest comment on the article when the mark was written: its id, "" when it had none;
  // nothing when they could not be read (or an earlier version wrote the mark). Only a comment
  // above it can be this send.
  std::optional<std::string> newest;
};
// The mark of a send on the article whose answer never said whether the service took it;
// nothing when none is kept (or what is kept is no mark).
std::optional<SentComment> sentComment(const std::string& articleId, const std::string& pid);
// Keeps the mark at once (replacing an earlier one), and the draft as what was sent, in one
// write; false when the user defaults could not write them, and the comment does not leave.
bool markCommentSent(const std::string& articleId, const std::string& pid, const SentComment& sent);
// Removes the mark: the service said it did not take the comment.
void unmarkCommentSent(const std::string& articleId, const std::string& pid);
