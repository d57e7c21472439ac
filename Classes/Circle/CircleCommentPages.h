#pragma once
// A post's comment pages, on both post pages: the pulls, a page taken into the post, a
// comment taken out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Circle/RelaNameDetailMode.h"
#include "Tool/ListPaging.h"

namespace ui {
class TableView;
}  // namespace ui

namespace CircleFeed {

// A pull on a post's page: without the network the message shows and the pull's spinner
// (the header's or the footer's) stops; otherwise `load` runs.
void pullComments(ui::TableView& table, bool header, const std::function<void()>& load);
// The post came with its first page of comments: every page on its way goes stale, and the
// next page asked is the second.
void takeWithPost(ListPaging& paging);
// The answer to `request` for `post`, a page of comments: page 1 replaces the comments; a
// comment listed already (by id) stays where it is. An empty page while comments show says
// "没有更多评论了" and hides the pull-down header (and the pull-up footer with `hideFooter`);
// every page but an empty one on a post without comments is taken in `paging` (an empty page
// 1 there asks page 1 next). Both spinners stop; a page's comments are added under those
// shown: a section each from `firstSection` on, or else rows of the first section.
void takeCommentPage(RelaNameDetailMode& post, const ListPaging::Request& request,
                     const std::vector<CommentSecondModel>& list, ListPaging& paging, ui::TableView& table,
                     bool hideFooter, std::optional<int> firstSection = std::nullopt);

// Takes the comment `commentId` out of `post`, wherever a refresh has moved it, and counts one
// comment fewer; false, changing nothing, when it has gone.
bool removeComment(RelaNameDetailMode& post, const std::string& commentId);

}  // namespace CircleFeed
