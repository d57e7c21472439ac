#pragma once
// Whether the service holds a post whose send's answer never came: the doctor's own posts of
// its feed read back, newest first (CircleApi::myDynamic). A post of his on that first page with
// the same text, blanks around it aside, and as many pictures is the one sent; a first page
// without it says the service did not take it; no page read says nothing.

#include <functional>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/PublishDrafts.h"
#include "Tool/SendFate.h"

namespace SentPosts {

// Taken, not taken or unknown, on the main queue; `pid` is the doctor.
void fateOf(CircleApi::Feed feed, const std::string& pid, const PublishDrafts::Sent& sent,
            std::function<void(SendFate fate)> done);

// What a page of his own posts says of `sent`.
SendFate fateIn(const CircleApi::FeedPage& page, const PublishDrafts::Sent& sent);

}  // namespace SentPosts
