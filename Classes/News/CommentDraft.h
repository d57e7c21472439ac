#pragma once
// Where an unsent comment on an article waits: one text per article and doctor in the
// user defaults, under "<article id>_<pid>_themeid.txt" (the ending names no file). A
// visitor's drafts are kept under the pid "0". The article page and its comment list read
// and write the same draft.

#include <optional>
#include <string>

std::string commentDraftKey(const std::string& articleId, const std::string& pid);

// The stored draft; nothing when none is stored or what is stored is no text.
std::optional<std::string> commentDraft(const std::string& articleId, const std::string& pid);
// Writes the draft at once (an earlier value of any kind is replaced).
void storeCommentDraft(const std::string& articleId, const std::string& pid, const std::string& text);
void removeCommentDraft(const std::string& articleId, const std::string& pid);
