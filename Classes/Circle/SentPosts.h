#pragma once
// Whether the service holds a post whose send's answer never came: the doctor's own posts of
// its feed read back, newest first (CircleApi::myDynamic). Only a post of his above the one that
// was newest when its mark was written, with the same text, blanks around it aside, and as many
// pictures, is the one sent: the same words on an earlier post are not this send. A first page
// without it says the service did not take it; no page read says nothing, and neither does a
// post with its words whose place against the mark nobody can tell.

#include <functional>
#include <optional>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/PublishDrafts.h"
#include "Tool/SendFate.h"

namespace SentPosts {

// The first page of the doctor `pid`'s own posts of `feed` as the service lists it now, on the
// main queue; nothing when it gave none.
void look(CircleApi::Feed feed, const std::string& pid,
          std::function<void(std::optional<CircleApi::FeedPage> page)> done);
// Taken, not taken or unknown, on the main queue.
void fateOf(CircleApi::Feed feed, const std::string& pid, const PublishDrafts::Sent& sent,
            std::function<void(SendFate fate)> done);

// What a page of his own posts says of `sent`.
SendFate fateIn(const CircleApi::FeedPage& page, const PublishDrafts::Sent& sent);
// What a mark written now keeps of the page: the id of its newest post ("" for none); nothing
// when that one names no id.
std::optional<std::string> newestIn(const CircleApi::FeedPage& page);

}  // namespace SentPosts
