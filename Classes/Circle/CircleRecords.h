#pragma once
// Circle replies made into records: a feed's post, a post's page from its detail reply, the
// doctor's anonymous identity in it, and a page of comments added to it. An element of a
// comment or praise list that is no object makes no record; the others keep their order.

#include <optional>

#include "Circle/NiMode.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "base/Value.h"

namespace CircleRecords {

// One post of a feed's list, with its comments, praisers, card and author; folded.
RelaNameMode post(const base::Value& dictionary);
// The post of a detail reply's `data`; nothing when `data` is missing or no object.
std::optional<RelaNameDetailMode> detail(const base::Value& reply);
// The identity of the reply's top-level `user` (not the author inside `data`).
NiMode niMode(const base::Value& reply);
// The comments of a comment-page reply's `list`, after those `detail` holds; page 1 replaces them.
void appendCommentPage(RelaNameDetailMode& detail, const base::Value& reply, bool firstPage);

}  // namespace CircleRecords
