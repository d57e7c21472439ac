#pragma once
// The doctor's comments and replies on circle posts, kept from the tap of "评论" until the
// service holds them (Tool/KeptSends.h): one a post and feed, with whom it answers, offered
// again in the bar of that post (its page, or its row's bar in the feed) when it opens there. A
// comment whose answer never came is looked up in the post's comments (all of its pages, oldest
// first) at that opening and before the same text goes again: known taken only by one of the
// writer's with its text, after the newest comment its mark kept.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Circle/CircleApi.h"
#include "Tool/ApiAnswer.h"

class CircleCommentBar;
class PlaceholderTextView;

namespace CircleCommentSends {

// Sends `comment` on its post in `feed`, kept from now on; `toName` names whom it answers ("" for
// the post). `answered` hears the answer on the main run loop once it settled what was kept (no
// answer was told that its fate is unknown), or nothing when the comment did not leave; `held`
// hears that the post's comments showed the same text held from a send before, which then does
// not go again.
void send(CircleApi::Feed feed, const CircleApi::Comment& comment, const std::string& toName,
          std::function<void(std::optional<ApiAnswer<std::string>> answer)> answered, std::function<void()> held);

// A comment kept on the post `dynamicId` that the service is not known to hold.
struct Offer {
  std::string text, touserid, commentid, toName;
  // It went out and its answer never came, and the post's comments cannot tell: told so, once,
  // as it is offered.
  bool mayBeSent = false;
};
// `offered` hears, on the main run loop, the comment kept on the post once its comments told what
// they could of one whose answer never came (one they show held goes); nothing when none is kept.
// One that may have gone out is told so in an alert.
void offer(CircleApi::Feed feed, const std::string& dynamicId,
           std::function<void(std::optional<Offer> offer)> offered);
// The same, put in `bar` once it comes where the bar still stands where it was typed (`fits`) and
// shows nothing he wrote meanwhile; `shown` hears it then, to answer whom it answered.
void offerIn(CircleApi::Feed feed, const std::string& dynamicId, const std::shared_ptr<CircleCommentBar>& bar,
             std::function<bool(const Offer& offer)> fits, std::function<void(const Offer& offer)> shown);
// The doctor's own edits of a bar's `input` (KeptSends::watchEdits), on the post `dynamicId` gives
// at each.
void watchEdits(CircleApi::Feed feed, const std::shared_ptr<PlaceholderTextView>& input,
                std::function<std::string()> dynamicId);
// The bar of the post is left showing `shown`: where his own last edit emptied it, he deleted the
// comment, and it goes; a bar a screen emptied keeps it.
void leftEmpty(CircleApi::Feed feed, const std::string& dynamicId, const std::string& shown);
// The words that tell a refusal of a comment: the service's own, or "评论失败" where it gave none.
std::string refusal(const ApiAnswer<std::string>& answer);

}  // namespace CircleCommentSends
