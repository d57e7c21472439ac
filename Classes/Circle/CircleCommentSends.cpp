/*
 * Ties circle comments to KeptSends, which keeps a text under a key made of feed, post and
 * account. send() stores the comment with its recipient and writer; offer() reads those fields
 * back, and offerIn() puts the text in a bar. When the fate of a send is in doubt, lookupIn()
 * supplies the search: readThread() collects the post's pages one after another, threadOf() turns
 * them newest first, and the writer and words are compared. The calls that concern one comment
 * must build the same key, or they miss what was kept.
 */
#include "Circle/CircleCommentSends.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Circle/CircleCommentBar.h"
#include "Circle/CircleTexts.h"
#include "Tool/KeptSends.h"
#include "Tool/ListLookup.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"

namespace CircleCommentSends {

namespace {

constexpr int kFirstPage = 1;

// The account's pid is part of the key, so a second doctor on the same device is not offered the
// first one's text.
std::string keyOf(CircleApi::Feed feed, const std::string& dynamicId) {
  const char* name = feed == CircleApi::Feed::RealName ? "realname" : "anonymous";
  return KeptSends::keyOf(std::string("circle.comment\n") + name + "\n" + dynamicId, DoctorInfo::doctorInfo().pid);
}

using Thread = std::vector<CommentSecondModel>;

// The comments of the post `dynamicId` from page `page` on, added to `read`, until a page brings
// none (or none not read before: a server that pages no further); nothing when a page could not
// be read or held no list.
void readThread(const std::string& dynamicId, int page, Thread read, std::set<std::string> ids,
                std::function<void(std::optional<Thread> thread)> done) {
  CircleApi::commentPage(dynamicId, dynamicId, page,
                         [dynamicId, page, read = std::move(read), ids = std::move(ids),
                          done = std::move(done)](const ApiAnswer<CircleApi::CommentPage>& answer) mutable {
                           // One failed page discards what was read so far: a partial thread could
                           // make a comment that is there look absent.
                           if (!answer.isAccepted() || !answer.value().listed) return done(std::nullopt);
                           // Only ids not seen before count. If page 3 repeats page 2, nothing is
                           // fresh and the reading ends there, where a test for an empty page
                           // would ask on without end.
                           bool fresh = false;
                           for (const CommentSecondModel& comment : answer.value().comments)
                             if (ids.insert(comment.id).second) {
                               fresh = true;
                               read.push_back(comment);
                             }
                           if (!fresh) return done(std::move(read));
                           readThread(dynamicId, page + 1, std::move(read), std::move(ids), std::move(done));
                         });
}

// The writer a send went out under (his anonymous handle in an anonymous post); "" where a send
// kept by an earlier version does not name him.
std::string writerOf(CircleApi::Feed feed, const KeptSends::Send& send) {
  std::string writer = base::stringMember(send.fields, "userid");
  // The signed-in doctor's pid can stand in only in the real-name feed; an anonymous post uses a
  // handle that cannot be derived here, so the name stays empty.
  if (writer.empty() && feed == CircleApi::Feed::RealName) writer = DoctorInfo::doctorInfo().pid;
  return writer;
}

// The whole thread of the post `dynamicId`, newest first.
using Listed = KeptSends::Listed<CommentSecondModel>;
KeptSends::ListRead<CommentSecondModel> threadOf(std::string dynamicId) {
  return [dynamicId = std::move(dynamicId)](std::function<void(std::optional<Listed>)> done) {
    readThread(dynamicId, kFirstPage, {}, {}, [done = std::move(done)](std::optional<Thread> thread) {
      // A failed read is passed on as no list, which differs from a list without comments.
      if (!thread) return done(std::nullopt);
      std::reverse(thread->begin(), thread->end());
      done(Listed{std::move(*thread), true});
    });
  };
}

// Where a comment on a post of `feed` is looked up: the post's whole thread, by the writer it went
// out under with its words; where the send does not name him, any writer's comment with its words
// may be his, and none shows it taken.
KeptSends::Lookup lookupIn(CircleApi::Feed feed, std::string dynamicId) {
  const KeptSends::Lookup inThread = KeptSends::listLookup<CommentSecondModel>(
      threadOf(std::move(dynamicId)), [](const CommentSecondModel& comment) { return comment.id; },
      [feed](const CommentSecondModel& comment, const KeptSends::Send& send) {
        const std::string writer = writerOf(feed, send);
        // An empty writer matches everyone. The words are compared trimmed on both sides, so a
        // kept "ok" with a line break after it matches a listed "ok".
        return (writer.empty() || comment.user.userid == writer) &&
               base::text::trimmingBlank(comment.content) == base::text::trimmingBlank(send.text);
      });
  KeptSends::Lookup lookup;
  lookup.look = [feed, inThread](const KeptSends::Send& send, std::function<void(KeptSends::Looked)> done) {
    // Whether the writer is named is worked out now, since `send` is only a reference and the
    // answer may come after it has gone.
    inThread.look(send, [named = !writerOf(feed, send).empty(), done = std::move(done)](KeptSends::Looked looked) {
      // Without a writer, a match may be somebody else's comment with the same words, so it is not
      // enough to drop the kept one.
      if (!named && looked.fate == SendFate::Taken) looked.fate = SendFate::Unknown;
      done(std::move(looked));
    });
  };
  return lookup;
}

}  // namespace

void send(CircleApi::Feed feed, const CircleApi::Comment& comment, const std::string& toName,
          std::function<void(std::optional<ApiAnswer<std::string>> answer)> answered, std::function<void()> held) {
  static constexpr KeptSends::Words kWords{CircleTexts::kCommentNotKeptFull, CircleTexts::kCommentNotKeptLasting,
                                           CircleTexts::kCommentNotKeptNotNow, CircleTexts::kCommentFateUnknown,
                                           CircleTexts::kCommentAskAgain,     CircleTexts::kCancel,
                                           CircleTexts::kCommentSendAgain};
  // These names are the stored form: offer() reads "touserid", "commentid" and "name" back, and
  // writerOf() reads "userid". Rename one here and there together.
  base::Value fields{{"touserid", comment.touserid},
                     {"commentid", comment.commentid},
                     {"name", toName},
                     {"userid", comment.userid}};
  KeptSends::sendRequest<std::string>(
      keyOf(feed, comment.dynamicid), comment.content, std::move(fields), kWords,
      [feed, comment](ApiDone<std::string> done) { CircleApi::comment(feed, comment, std::move(done)); },
      [answered](const ApiAnswer<std::string>& answer) {
        if (answered) answered(answer);
      },
      [answered] {
        if (answered) answered(std::nullopt);
      },
      lookupIn(feed, comment.dynamicid), std::move(held));
}

void offer(CircleApi::Feed feed, const std::string& dynamicId,
           std::function<void(std::optional<Offer> offer)> offered) {
  KeptSends::offer(keyOf(feed, dynamicId), lookupIn(feed, dynamicId),
                   [offered = std::move(offered)](std::optional<KeptSends::Offer> kept) {
                     if (!kept) return offered(std::nullopt);
                     // Filled by position, so the order has to follow the members of Offer.
                     Offer offer{kept->text, base::stringMember(kept->fields, "touserid"),
                                 base::stringMember(kept->fields, "commentid"),
                                 base::stringMember(kept->fields, "name"), kept->mayBeSent};
                     if (offer.mayBeSent) ScreenMessage::showMessage(CircleTexts::kCommentMayBeSent);
                     offered(std::move(offer));
                   });
}

void offerIn(CircleApi::Feed feed, const std::string& dynamicId, const std::shared_ptr<CircleCommentBar>& bar,
             std::function<bool(const Offer& offer)> fits, std::function<void(const Offer& offer)> shown) {
  // The lookup may read many pages first, so the bar is held weakly and may have gone when the
  // offer comes.
  std::weak_ptr<CircleCommentBar> weak = bar;
  offer(feed, dynamicId, [weak, fits = std::move(fits), shown = std::move(shown)](std::optional<Offer> offer) {
    auto bar = weak.lock();
    // `fits` is called without a test and must be set, while `shown` may be empty. The input is
    // read at this moment, so words typed during the lookup are not overwritten.
    if (!offer || !bar || !fits(*offer) || !bar->input()->text().empty()) return;
    bar->input()->setText(offer->text);
    if (shown) shown(*offer);
  });
}

void watchEdits(CircleApi::Feed feed, const std::shared_ptr<PlaceholderTextView>& input,
                std::function<std::string()> dynamicId) {
  // The post is asked for at each edit, not once here, so an input that moves to another post is
  // then kept under that post's key.
  KeptSends::watchEdits(input, [feed, dynamicId = std::move(dynamicId)] { return keyOf(feed, dynamicId()); });
}

void leftEmpty(CircleApi::Feed feed, const std::string& dynamicId, const std::string& shown) {
  // Without a post id there is no post whose kept comment could be meant.
  if (dynamicId.empty()) return;
  KeptSends::leftEmpty(keyOf(feed, dynamicId), shown);
}

std::string refusal(const ApiAnswer<std::string>& answer) { return answer.wordsOr(CircleTexts::kCommentRefused); }

}  // namespace CircleCommentSends
