#pragma once
// The doctor's comments and replies on circle posts, kept from the tap of "评论" until the
// service holds them (Tool/KeptSends.h): one a post and feed, with whom it answers, offered
// again in the bar of that post (its page, or its row's bar in the feed) when it opens there.

#include <functional>
#include <optional>
#include <string>

#include "Circle/CircleApi.h"
#include "Tool/ApiAnswer.h"

namespace CircleCommentSends {

// Sends `comment` on its post in `feed`, kept from now on; `toName` names whom it answers ("" for
// the post). `answered` hears the answer on the main run loop once it settled what was kept (no
// answer was told that its fate is unknown), or nothing when the comment did not leave.
void send(CircleApi::Feed feed, const CircleApi::Comment& comment, const std::string& toName,
          std::function<void(std::optional<ApiAnswer<std::string>> answer)> answered);

// A comment kept on the post `dynamicId` that the service is not known to hold.
struct Offer {
  std::string text, touserid, commentid, toName;
  // It went out and its answer never came: told so, once, as it is offered.
  bool mayBeSent = false;
};
// Nothing when none is kept; a comment that may have gone out is told so in an alert.
std::optional<Offer> offer(CircleApi::Feed feed, const std::string& dynamicId);
// The bar of the post is left showing `shown`: blank, the doctor cleared it, and it goes.
void leftEmpty(CircleApi::Feed feed, const std::string& dynamicId, const std::string& shown);

}  // namespace CircleCommentSends
