#pragma once
// The doctor's comments on an article as the article page and its comment list send them, with
// the mark of their draft (CommentDraft.h): a comment leaves once the article's first page of
// comments was read (the mark keeps the newest of them) and its mark is kept; the answer
// settles the mark (an accepted comment takes its draft with it, whether or not the screen that
// sent it still stands; a refusal takes the mark; a failure or a reply that said nothing keeps
// it). A comment is known taken only by one of his above the newest its mark kept: the same
// words on an earlier one are not this send. A draft restored beside a mark is dropped, in
// words, when the service holds its comment, offered as before when it does not, and offered
// with words that it may already be published when nobody can tell; where no draft holds what
// was sent, the mark's text is offered in its place. The same comment sent again first looks
// for it so: held, it does not go again; not there, it goes; where nobody can tell, the doctor
// is asked first.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "News/CommentDraft.h"
#include "News/CommentModel.h"
#include "Tool/SendFate.h"

class CommentComposer;

namespace CommentSends {

// Whether the service holds the doctor `pid`'s comment `sent` on the article `articleId`: a
// comment in his name is looked for on the article's first page of comments (newest first),
// above the newest one its mark kept, under his id with the same text, blanks around it aside;
// not there, on a page that shows that newest one or ends the comments, it was not taken. An
// anonymous comment names no writer, so that nobody can tell it from another's: one with its
// words above the mark, by anyone, leaves it unknown, as does every page that could not be read,
// and one with his words whose place against the mark the page does not show; none there, it was
// not taken.
void fateOf(const std::string& articleId, const std::string& pid, const SentComment& sent,
            std::function<void(SendFate fate)> done);
// What the first page of the comments says of `sent`.
SendFate fateIn(const CommentPage& page, const std::string& pid, const SentComment& sent);
// What a mark written now keeps of the first page: its newest comment's id ("" for none);
// nothing when that one names no id.
std::optional<std::string> newestIn(const CommentPage& page);

// Sends the doctor `pid`'s comment `text` at `level` on the article `articleId`, kept (its mark)
// from the tap. `done` hears, on the main queue, whether the service holds it now (sent now, or
// found held from a send before), or else the words that tell why not: a refusal in the service's
// own words, or `refused` where it gave none, no
// answer (a failure, a reply that said nothing) that its fate is unknown, or that the storage
// would not take the mark; none when the doctor, asked whether the
// same comment goes again after one whose answer never came, said no.
void send(const std::string& articleId, const std::string& pid, const std::string& text, int level,
          const std::string& refused, std::function<void(bool taken, const std::string& words)> done);

// What becomes of a draft restored beside a mark.
struct Offer {
  // What the composer offers: the draft, nothing once it went with its comment, or what the
  // doctor sent where the draft is blank.
  std::string text;
  // The service holds the comment: the doctor hears so.
  bool published = false;
  // Nobody can tell whether it does: the doctor hears that it may.
  bool mayBePublished = false;
};
// Settles the mark beside the draft `draft` of the article at its restore: when the service
// holds the comment, the mark goes, and the draft with it where it is blank or holds the same;
// when it did not take it, the mark goes unless it is what is offered; otherwise what is offered
// comes with words. On the main run loop: at once without a mark, or with one whose comment is
// on its way or never left.
void settle(const std::string& articleId, const std::string& pid, const std::string& draft,
            std::function<void(Offer offer)> done);
// The same for the draft `draft` just restored into `composer` (blank for none): the composer
// offers what is offered where it still shows the draft; a comment the service holds says so
// in a brief message, and a draft offered with words says so, in the alert "提示", the first time
// `told` (the screen's own flag) is clear.
void settleRestored(const std::shared_ptr<CommentComposer>& composer, const std::string& articleId,
                    const std::string& pid, const std::string& draft, std::shared_ptr<bool> told);
// The page is left showing `shown`: where the doctor's own last edit emptied the composer, he
// deleted what was offered, and the mark of a send of his (one with no answer too) goes, unless its
// comment is on its way; a composer a screen emptied keeps it.
void leave(const std::string& articleId, const std::string& pid, const std::string& shown);
// Hears the doctor's own edits of `composer` (KeptSends::watchEdits) for the article and doctor
// that `articleId` and `pid` give at each.
void watchEdits(const CommentComposer& composer, std::function<std::string()> articleId,
                std::function<std::string()> pid);
// The lookup (Tool/KeptSends.h) of a send from the one-line bar of the comments of `board` on
// `theme` by the doctor `pid`, whom it answers in its fields (`pid`: the comment it answers, "0"
// for what the comments are on): a comment is looked for on the first page (newest first), by him
// with its text, blanks around it aside; a reply, among the replies of the comment it answers
// (which the pages are read for, from the first, until one holds it or ends the comments), by him
// with its text. Nothing when the page could not be read or the comment answered is not listed.
KeptSends::Lookup barLookup(CommentBoard board, const std::string& theme, const std::string& pid);

// The article page and its comment list share the draft: a comment one of them sent took it
// away. `composer`, still holding the draft `restored` as it came from the store, empties then
// rather than offer or write back what the service took.
void dropIfTakenElsewhere(CommentComposer& composer, const std::string& articleId, const std::string& pid,
                          std::string& restored);

}  // namespace CommentSends
