// Arbitrary bytes as the JSON of a post page's replies: the post with its first comments
// ("dynamic_row") and a later page of comments ("comment_page"), as both post pages take
// them, measure their header and rows and share the post. No JSON may crash a reading or
// hang a measure; a post comes only from an object `data`; a page adds one comment for each
// object of its list and page 1 keeps only those; every height is a finite number no smaller
// than its fixed parts; a share's title is the post's text or a start of it cut at a whole
// character, and its link is the post's address with one share mark, however often shared.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Circle/CircleFeedParts.h"
#include "Circle/CirclePostShare.h"
#include "Circle/CircleRecords.h"
#include "Circle/FalseDetailCell.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/RelaDetailCell.h"
#include "FuzzSupport.h"
#include "base/Text.h"
#include "base/Value.h"

namespace {

std::size_t objectsIn(const base::Value& list) {
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& element : list) objects += element.is_object() ? 1 : 0;
  return objects;
}

bool measured(double height, double least) { return std::isfinite(height) && height >= least; }

void checkShare(const RelaNameDetailMode& post) {
  const auto share = CircleFeed::shareTextOf(post.content, post.url, CircleFeed::ShareCut::ChineseLength);
  const auto again = CircleFeed::shareTextOf(post.content, post.url, CircleFeed::ShareCut::ChineseLength);
  if (share.link != again.link || share.title != again.title) std::abort();
  if (!post.url.empty() && share.link != post.url + "&share=1") std::abort();
  if (post.url.empty() && !share.link.empty()) std::abort();
  if (share.text != share.title + share.link) std::abort();
  if (post.content.empty()) {
    if (share.title != "  ") std::abort();
  } else if (!post.content.starts_with(share.title) ||
             (share.title != post.content && base::text::utf16Length(share.title) > CircleFeed::kShareTextLength)) {
    std::abort();
  }
}

void checkComments(const RelaNameDetailMode& post) {
  for (const CommentSecondModel& comment : post.commlist) {
    if (!measured(FalseDetailCell::getCellFalseHeight(comment), 0)) std::abort();
    if (!measured(RelaDetailCell::getCellHeightComment(comment), 5)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;

  // A comment page on a post not yet shown.
  RelaNameDetailMode empty;
  CircleRecords::appendCommentPage(empty, reply, true);
  const std::size_t listed = objectsIn(base::member(reply, "list"));
  if (empty.commlist.size() != listed) std::abort();
  checkComments(empty);

  CircleRecords::niMode(reply);
  auto post = CircleRecords::detail(reply);
  const base::Value& payload = base::member(reply, "data");
  if (post.has_value() != payload.is_object()) std::abort();
  if (!post) return 0;
  if (post->commlist.size() != objectsIn(base::member(payload, "commlist"))) std::abort();
  if (!measured(FalseReDetailViewController::headerHeight(*post), FalseReDetailViewController::kHeaderRoom))
    std::abort();
  checkComments(*post);
  checkShare(*post);

  const std::size_t first = post->commlist.size();
  CircleRecords::appendCommentPage(*post, reply, false);
  if (post->commlist.size() != first + listed) std::abort();
  CircleRecords::appendCommentPage(*post, reply, true);
  if (post->commlist.size() != listed) std::abort();
  return 0;
}
