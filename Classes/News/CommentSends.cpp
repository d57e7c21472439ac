#include "News/CommentSends.h"

#include <algorithm>
#include <set>
#include <utility>

#include "News/CommentComposer.h"
#include "News/NewsApi.h"
#include "News/NewsTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/KeptSends.h"
#include "Tool/ListLookup.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/Storage.h"
#include "base/Text.h"
#include "ui/TextView.h"

namespace CommentSends {

namespace {

// A brief result, as the screens' own.
constexpr double kToldSeconds = 0.5;

bool sameText(const std::string& one, const std::string& other) {
  return base::text::trimmingBlank(one) == base::text::trimmingBlank(other);
}

// Marks the comment `sent` gone out, with the newest comment as the page showed it, and sends it;
// the answer settles the mark.
void goOut(const std::string& articleId, const std::string& pid, SentComment sent, const std::string& refused,
           const std::function<void(bool taken, const std::string& words)>& done) {
  sent.stage = KeptSends::Stage::Out;
  if (const auto notKept = markCommentSent(articleId, pid, sent))
    return done(false, base::storage::wordsFor(*notKept, NewsTexts::Comments::kNotMarkedFull,
                                               NewsTexts::Comments::kNotMarked, NewsTexts::Comments::kNotMarkedNotNow));
  // A draft restored while its comment is on its way (the list opened from the page before the
  // answer came) is the answer's to settle (KeptSends::onItsWay).
  const std::string key = commentDraftKey(articleId, pid);
  KeptSends::leaving(key);
  const auto target = CommentTarget::article();
  NewsApi::comment(CommentBoard::Articles, sent.text, target.toUserid, pid, target.pid, articleId, sent.level,
                   [articleId, pid, key, sent, refused, done](const ApiAnswer<std::string>& answer) {
                     KeptSends::arrived(key);
                     switch (sendFateOf(answer)) {
                       case SendFate::Taken:
                         removeCommentDraft(articleId, pid);
                         return done(true, {});
                       case SendFate::NotTaken:
                         // Refused: his unsent text again, kept for a resend, told in the
                         // service's own words where it gave some.
                         markCommentRefused(articleId, pid, sent);
                         return done(false, answer.wordsOr(refused));
                       case SendFate::Unknown:
                         return done(false, NewsTexts::Comments::kFateUnknown);
                     }
                   });
}

// Asks the doctor whether the comment whose answer never came goes again; his "取消" ends the
// attempt with no words.
void askAgain(std::function<void()> again, std::function<void(bool taken, const std::string& words)> done) {
  KeptSends::askAgain(NewsTexts::Comments::kAskAgain, NewsTexts::Comments::kCancel, NewsTexts::Comments::kSendAgain,
                      [again = std::move(again), done = std::move(done)](bool yes) {
                        if (yes) return again();
                        done(false, {});
                      });
}

// The article's first page of comments as the service lists it now, on the main run loop;
// nothing when it gave none.
void look(const std::string& articleId, std::function<void(std::optional<CommentPage> page)> done) {
  NewsApi::commentList(CommentBoard::Articles, articleId, 1,
                       [done = std::move(done)](const ApiAnswer<CommentPage>& answer) {
                         if (!answer.isAccepted()) return done(std::nullopt);
                         done(answer.value());
                       });
}

std::string idOf(const CommentModel& comment) { return comment.hasId ? std::to_string(comment.id) : std::string(); }

bool byHim(const CommentModel& comment, const std::string& pid) {
  return comment.userid == pid || comment.author().id == pid;
}

// Reads the comments of `board` on `theme` from page `page` on, until one of them is `commentId`
// or a page ends them (short of a page, or with no comment not listed before: a server that pages
// no further); `done` hears it, or nothing when it is not listed or a page could not be read.
void findComment(CommentBoard board, const std::string& theme, const std::string& commentId, int page,
                 std::set<std::string> listed, std::function<void(std::optional<CommentModel> comment)> done) {
  NewsApi::commentList(board, theme, page,
                       [board, theme, commentId, page, listed = std::move(listed),
                        done = std::move(done)](const ApiAnswer<CommentPage>& answer) mutable {
                         if (!answer.isAccepted()) return done(std::nullopt);
                         const std::vector<CommentModel>& rows = answer.value().rows;
                         bool fresh = false;
                         for (const CommentModel& row : rows) {
                           if (!idOf(row).empty() && idOf(row) == commentId) return done(row);
                           fresh = listed.insert(idOf(row)).second || fresh;
                         }
                         if (!fresh || rows.size() < static_cast<std::size_t>(NewsApi::kCommentPageSize))
                           return done(std::nullopt);
                         findComment(board, theme, commentId, page + 1, std::move(listed), std::move(done));
                       });
}

// The replies of the comment `commentId` on `theme` of `board`, newest first: whole when the
// comment counts no more than it lists.
KeptSends::ListRead<SubListModel> repliesOf(CommentBoard board, const std::string& theme,
                                            const std::string& commentId) {
  return [board, theme, commentId](std::function<void(std::optional<KeptSends::Listed<SubListModel>>)> done) {
    findComment(board, theme, commentId, 1, {}, [done = std::move(done)](std::optional<CommentModel> comment) {
      if (!comment) return done(std::nullopt);
      KeptSends::Listed<SubListModel> listed;
      for (const base::Value& reply : comment->replies()) listed.newestFirst.push_back(SubListModel::from(reply));
      std::reverse(listed.newestFirst.begin(), listed.newestFirst.end());
      listed.whole = listed.newestFirst.size() >= static_cast<std::size_t>(std::max(0, comment->commentNum));
      done(std::move(listed));
    });
  };
}

// The first page of the comments on `theme` of `board`, newest first: whole when it ends them.
KeptSends::ListRead<CommentModel> firstPageOf(CommentBoard board, const std::string& theme) {
  return [board, theme](std::function<void(std::optional<KeptSends::Listed<CommentModel>>)> done) {
    NewsApi::commentList(board, theme, 1, [done = std::move(done)](const ApiAnswer<CommentPage>& answer) {
      if (!answer.isAccepted()) return done(std::nullopt);
      const std::vector<CommentModel>& rows = answer.value().rows;
      done(KeptSends::Listed<CommentModel>{rows, rows.size() < static_cast<std::size_t>(NewsApi::kCommentPageSize)});
    });
  };
}

}  // namespace

KeptSends::Lookup barLookup(CommentBoard board, const std::string& theme, const std::string& pid) {
  KeptSends::Lookup lookup;
  lookup.look = [board, theme, pid](const KeptSends::Send& send, std::function<void(KeptSends::Looked)> done) {
    const std::string answered = base::stringMember(send.fields, "pid");
    if (!answered.empty() && answered != CommentTarget::article().pid) {
      return KeptSends::listLookup<SubListModel>(
                 repliesOf(board, theme, answered), [](const SubListModel& reply) { return reply.id; },
                 [pid](const SubListModel& reply, const KeptSends::Send& sent) {
                   const bool his = reply.userid == pid || SubCommentModel::from(reply.doc).id == pid;
                   return his && sameText(reply.content, sent.text);
                 })
          .look(send, std::move(done));
    }
    KeptSends::listLookup<CommentModel>(
        firstPageOf(board, theme), idOf,
        [pid](const CommentModel& comment, const KeptSends::Send& sent) {
          return byHim(comment, pid) && sameText(comment.content, sent.text);
        })
        .look(send, std::move(done));
  };
  return lookup;
}

SendFate fateIn(const CommentPage& page, const std::string& pid, const SentComment& sent) {
  // A page that ends the comments would hold it.
  const bool ends = page.rows.size() < static_cast<std::size_t>(NewsApi::kCommentPageSize);
  const bool anonymous = sent.level == CommentComposer::kAnonymousLevel;
  const SendFate fate = fateAmong(
      page.rows, sent.newest, idOf,
      [&](const CommentModel& comment) {
        return (anonymous || byHim(comment, pid)) && sameText(comment.content, sent.text);
      },
      ends);
  // An anonymous comment names no writer: one with its words above the mark may be another's.
  return anonymous && fate == SendFate::Taken ? SendFate::Unknown : fate;
}

std::optional<std::string> newestIn(const CommentPage& page) { return newestAmong(page.rows, idOf); }

void fateOf(const std::string& articleId, const std::string& pid, const SentComment& sent,
            std::function<void(SendFate fate)> done) {
  look(articleId, [pid, sent, done = std::move(done)](std::optional<CommentPage> page) {
    done(page ? fateIn(*page, pid, sent) : SendFate::Unknown);
  });
}

void send(const std::string& articleId, const std::string& pid, const std::string& text, int level,
          const std::string& refused, std::function<void(bool taken, const std::string& words)> done) {
  // The same comment again after a send whose answer never came: the service may hold it.
  std::optional<SentComment> before = sentComment(articleId, pid);
  if (before && (before->stage != KeptSends::Stage::Out || before->level != level || !sameText(before->text, text)))
    before.reset();
  SentComment sent{text, level, std::nullopt, KeptSends::Stage::Kept, commentDraft(articleId, pid)};
  // What he sends is kept at the tap, before anything is read or sent for it.
  if (!before)
    if (const auto notKept = markCommentSent(articleId, pid, sent))
      return done(false, base::storage::wordsFor(*notKept, NewsTexts::Comments::kNotMarkedFull,
                                                 NewsTexts::Comments::kNotMarked,
                                                 NewsTexts::Comments::kNotMarkedNotNow));
  // The comments are read first: the mark keeps the newest of them, and the same comment again,
  // after a send whose answer never came, is looked for above the newest its mark kept, so that
  // the service never holds it twice. A comment with its words that was there before is another.
  // He is asked only where the comments cannot tell.
  look(articleId, [articleId, pid, sent, refused, done, before](std::optional<CommentPage> page) mutable {
    const SendFate earlier = !before ? SendFate::NotTaken : page ? fateIn(*page, pid, *before) : SendFate::Unknown;
    if (earlier == SendFate::Taken) {
      removeCommentDraft(articleId, pid);
      return done(true, {});
    }
    // Unread, the mark keeps no newest: the comment's place is looked up at the next chance, as
    // far as the comments can tell it.
    if (page) sent.newest = newestIn(*page);
    auto out = [articleId, pid, sent, refused, done] { goOut(articleId, pid, sent, refused, done); };
    if (earlier == SendFate::Unknown) return askAgain(std::move(out), std::move(done));
    out();
  });
}

void settle(const std::string& articleId, const std::string& pid, const std::string& draft,
            std::function<void(Offer offer)> done) {
  const std::optional<SentComment> sent = sentComment(articleId, pid);
  if (!sent || KeptSends::onItsWay(commentDraftKey(articleId, pid))) return done({draft});
  // No draft holds what was sent: none, or one as it stood when the comment was kept (older than
  // it) with other words.
  const bool blank = base::text::trimmingBlank(draft).empty() ||
                     (draft == sent->draftBefore && !sameText(draft, sent->text));
  if (sent->stage == KeptSends::Stage::Kept) {
    // Its request never left: his unsent text, offered as such where no newer draft stands.
    if (blank) return done({sent->text});
    unmarkCommentSent(articleId, pid);
    return done({draft});
  }
  fateOf(articleId, pid, *sent, [articleId, pid, draft, blank, sent = *sent, done = std::move(done)](SendFate fate) {
    if (fate == SendFate::Taken) {
      // The service holds that very comment: the mark goes, and the draft with it where it holds
      // the same; one of other words the doctor wrote after it stays.
      if (blank || sameText(draft, sent.text)) {
        removeCommentDraft(articleId, pid);
        return done({"", true});
      }
      unmarkCommentSent(articleId, pid);
      return done({draft, true});
    }
    // What the doctor sent is offered where no draft holds it (an earlier version kept the mark
    // alone): its mark stays, the one copy of it until the draft holds it.
    if (blank) return done({sent.text, false, fate == SendFate::Unknown});
    if (fate == SendFate::NotTaken) {
      unmarkCommentSent(articleId, pid);
      return done({draft});
    }
    done({draft, false, true});
  });
}

void settleRestored(const std::shared_ptr<CommentComposer>& composer, const std::string& articleId,
                    const std::string& pid, const std::string& draft, std::shared_ptr<bool> told) {
  std::weak_ptr<CommentComposer> weak = composer;
  settle(articleId, pid, draft, [weak, draft, told = std::move(told)](const Offer& offer) {
    auto shown = weak.lock();
    if (!shown) return;
    // The composer offers it where it still shows the draft as restored.
    if (offer.text != draft && shown->tvComment()->text() == draft) {
      shown->tvComment()->setText(offer.text);
      shown->showCount(base::text::utf16Length(offer.text));
    }
    if (offer.published) {
      HudHelper::showSuccess(NewsTexts::Comments::kPublishedBefore);
      base::dispatch::after(kToldSeconds, [] { HudHelper::hideHUD(); });
    }
    if (!offer.mayBePublished || std::exchange(*told, true)) return;
    ScreenMessage::showMessage(NewsTexts::Comments::kMayBePublished);
  });
}

void leave(const std::string& articleId, const std::string& pid, const std::string& shown) {
  if (KeptSends::onItsWay(commentDraftKey(articleId, pid))) return;
  if (KeptSends::deletedByHim(commentSendKey(articleId, pid), shown) && sentComment(articleId, pid))
    unmarkCommentSent(articleId, pid);
}

void watchEdits(const CommentComposer& composer, std::function<std::string()> articleId,
                std::function<std::string()> pid) {
  KeptSends::watchEdits(composer.tvComment(), [articleId = std::move(articleId), pid = std::move(pid)] {
    return commentSendKey(articleId(), pid());
  });
}

void dropIfTakenElsewhere(CommentComposer& composer, const std::string& articleId, const std::string& pid,
                          std::string& restored) {
  if (restored.empty() || composer.tvComment()->text() != restored || commentDraft(articleId, pid)) return;
  restored.clear();
  composer.tvComment()->setText("");
  composer.showCount(0);
}

}  // namespace CommentSends
