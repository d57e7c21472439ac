#pragma once
// Where an unsent comment on an article waits: one text per article and doctor, in a small file
// of its own in the documents folder ("Drafts/<digest of its key>.plist", a property list of its
// key and its text), written whole and synced at each change, so that a draft's change costs
// that draft whatever else the phone keeps. The key, "<article id>_<pid>_themeid.txt", is the
// doctor's: a visitor's drafts are kept under the pid "0", and a session's end leaves each
// doctor's drafts under his key. An earlier version kept each draft in the user defaults under
// its key: they move to their files once, and the settings then say so. The article page and
// its comment list read and write the same draft. Beside it, in a file of its own
// (Tool/KeptSends.h), from the tap until the service is known to hold it, the mark of that send
// (its text, level and stage), so that what the doctor sent stays his and a draft whose comment
// the service may hold is never offered again as unsent. An earlier version kept the mark in the
// user defaults, under the draft's key followed by "#sent": it is read as a mark gone out, and
// goes with the file's.

#include <optional>
#include <string>

#include "Tool/KeptSends.h"
#include "base/Storage.h"

std::string commentDraftKey(const std::string& articleId, const std::string& pid);
// The file that keeps the draft, relative to the documents folder.
std::string commentDraftFileName(const std::string& articleId, const std::string& pid);

// The stored draft; nothing when none is stored or what is stored is no text.
std::optional<std::string> commentDraft(const std::string& articleId, const std::string& pid);
// Writes the draft at once (an earlier value of any kind is replaced); nothing when it is stored
// already, or when it is empty and nothing is stored. A change the storage would not take holds
// for the run, told once in words that fit what the write met, and goes with the next change of
// a draft that is written.
void storeCommentDraft(const std::string& articleId, const std::string& pid, const std::string& text);
// Removes the draft and its mark at once, the draft's removal made to last; nothing is written
// when neither is kept.
void removeCommentDraft(const std::string& articleId, const std::string& pid);

// What a send of a comment took out, as its mark keeps it.
struct SentComment {
  std::string text;
  int level = 0;
  // The newest comment on the article when the mark was written: its id, "" when it had none;
  // nothing when they could not be read (or an earlier version wrote the mark). Only a comment
  // above it can be this send.
  std::optional<std::string> newest;
  // Kept at the tap (its request has not left: his unsent text) or gone out.
  KeptSends::Stage stage = KeptSends::Stage::Out;
  // The draft as it stood when the comment was kept: a draft still so is older than the send.
  std::optional<std::string> draftBefore = {};
};
// The mark of a send on the article whose answer never said whether the service took it;
// nothing when none is kept (or what is kept is no mark).
std::optional<SentComment> sentComment(const std::string& articleId, const std::string& pid);
// Keeps the mark at once, whole and synced, in its own file (replacing an earlier one); what of
// the storage refused it, and the comment does not leave; nothing when it is kept.
std::optional<base::storage::WriteFault> markCommentSent(const std::string& articleId, const std::string& pid,
                                                         const SentComment& sent);
// Removes the mark: the service said it did not take the comment.
void unmarkCommentSent(const std::string& articleId, const std::string& pid);
// The service refused the comment `sent`: its mark is his unsent text again, which holds for the
// rest of the run where the phone cannot write it (KeptSends::settle).
void markCommentRefused(const std::string& articleId, const std::string& pid, const SentComment& sent);
// The key the mark is kept under (Tool/KeptSends.h).
std::string commentSendKey(const std::string& articleId, const std::string& pid);
