#include "News/CommentSends.h"

#include <cstdint>
#include <map>
#include <utility>

#include "News/CommentComposer.h"
#include "News/NewsApi.h"
#include "News/NewsTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/Storage.h"
#include "base/Text.h"
#include "net/HttpClient.h"
#include "ui/TextView.h"

namespace CommentSends {

namespace {

bool sameText(const std::string& one, const std::string& other) {
  return base::text::trimmingBlank(one) == base::text::trimmingBlank(other);
}

// The comments on their way in this process, by their draft's key, with the session they went
// under (a session's end drops them, and no answer comes). A draft restored while its comment is
// on its way (the list opened from the page before the answer came) is the answer's to settle:
// reading back first could find the comment not yet taken.
std::map<std::string, std::uint64_t>& onTheirWay() {
  static std::map<std::string, std::uint64_t> sends;
  return sends;
}

bool onItsWay(const std::string& key) {
  const auto& sends = onTheirWay();
  const auto it = sends.find(key);
  return it != sends.end() && it->second == net::HttpClient::shared().session();
}

void markAndSend(const std::string& articleId, const std::string& pid, const std::string& text, int level,
                 const std::string& refused, const std::string& failed,
                 const std::function<void(bool taken, const std::string& words)>& done) {
  if (const auto refused = markCommentSent(articleId, pid, {text, level}))
    return done(false, base::storage::wordsFor(*refused, NewsTexts::Comments::kNotMarkedFull,
                                               NewsTexts::Comments::kNotMarked, NewsTexts::Comments::kNotMarkedNotNow));
  const std::string key = commentDraftKey(articleId, pid);
  const std::uint64_t session = net::HttpClient::shared().session();
  std::erase_if(onTheirWay(), [session](const auto& send) { return send.second != session; });
  onTheirWay()[key] = session;
  const auto target = CommentTarget::article();
  NewsApi::comment(CommentBoard::Articles, text, target.toUserid, pid, target.pid, articleId, level,
                   [articleId, pid, key, refused, failed, done](const ApiAnswer<std::string>& answer) {
                     onTheirWay().erase(key);
                     switch (sendFateOf(answer)) {
                       case SendFate::Taken:
                         removeCommentDraft(articleId, pid);
                         return done(true, {});
                       case SendFate::NotTaken:
                         unmarkCommentSent(articleId, pid);
                         break;
                       case SendFate::Unknown:
                         break;
                     }
                     done(false, answer.textOr(refused, failed));
                   });
}

}  // namespace

SendFate fateIn(const CommentPage& page, const std::string& pid, const SentComment& sent) {
  for (const CommentModel& comment : page.rows)
    if ((comment.userid == pid || comment.author().id == pid) && sameText(comment.content, sent.text))
      return SendFate::Taken;
  return page.rows.size() < static_cast<std::size_t>(NewsApi::kCommentPageSize) ? SendFate::NotTaken
                                                                                : SendFate::Unknown;
}

void fateOf(const std::string& articleId, const std::string& pid, const SentComment& sent,
            std::function<void(SendFate fate)> done) {
  if (sent.level == CommentComposer::kAnonymousLevel) return done(SendFate::Unknown);
  NewsApi::commentList(CommentBoard::Articles, articleId, 1,
                       [pid, sent, done = std::move(done)](const ApiAnswer<CommentPage>& answer) {
                         done(answer.isAccepted() ? fateIn(answer.value(), pid, sent) : SendFate::Unknown);
                       });
}

void send(const std::string& articleId, const std::string& pid, const std::string& text, int level,
          const std::string& refused, const std::string& failed,
          std::function<void(bool taken, const std::string& words)> done) {
  const std::optional<SentComment> before = sentComment(articleId, pid);
  if (!before || before->level != level || !sameText(before->text, text))
    return markAndSend(articleId, pid, text, level, refused, failed, done);
  fateOf(articleId, pid, *before, [articleId, pid, text, level, refused, failed, done](SendFate fate) {
    if (fate != SendFate::Taken) return markAndSend(articleId, pid, text, level, refused, failed, done);
    removeCommentDraft(articleId, pid);
    done(true, {});
  });
}

void settle(const std::string& articleId, const std::string& pid, const std::string& draft,
            std::function<void(Offer offer)> done) {
  const std::optional<SentComment> sent = sentComment(articleId, pid);
  if (!sent || onItsWay(commentDraftKey(articleId, pid))) return done(Offer::AsBefore);
  // A mark beside no draft guards nothing.
  if (base::text::trimmingBlank(draft).empty()) {
    unmarkCommentSent(articleId, pid);
    return done(Offer::AsBefore);
  }
  fateOf(articleId, pid, *sent, [articleId, pid, draft, sent = *sent, done = std::move(done)](SendFate fate) {
    if (fate == SendFate::Taken && sameText(draft, sent.text)) {
      removeCommentDraft(articleId, pid);
      return done(Offer::Dropped);
    }
    if (fate == SendFate::NotTaken) {
      unmarkCommentSent(articleId, pid);
      return done(Offer::AsBefore);
    }
    done(Offer::MayBePublished);
  });
}

void settleRestored(const std::shared_ptr<CommentComposer>& composer, const std::string& articleId,
                    const std::string& pid, const std::string& draft, std::shared_ptr<bool> told) {
  std::weak_ptr<CommentComposer> weak = composer;
  settle(articleId, pid, draft, [weak, draft, told = std::move(told)](Offer offer) {
    auto shown = weak.lock();
    if (!shown) return;
    if (offer == Offer::Dropped && shown->tvComment()->text() == draft) {
      shown->tvComment()->setText("");
      shown->showCount(0);
    }
    if (offer != Offer::MayBePublished || std::exchange(*told, true)) return;
    ScreenMessage::showMessage(NewsTexts::Comments::kMayBePublished);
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
