/*
 * Applies the answers for a post's comments to three things that must agree: the post's list, the
 * paging state and the table. takeWithPost() sets the paging when comments arrive with the post
 * itself, and takeCommentPage() handles each page after that. The list is changed before the table
 * is told which part of it is new.
 */
#include "Circle/CircleCommentPages.h"

#include <algorithm>

#include "Circle/CircleFeedParts.h"
#include "base/Value.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace CircleFeed {

void pullComments(ui::TableView& table, bool header, const std::function<void()>& load) {
  if (isReachable()) return load();
  showNoNetwork();
  if (header) {
    if (auto pull = table.refreshHeader()) pull->endRefreshing();
  } else if (auto pull = table.refreshFooter()) {
    pull->endRefreshing();
  }
}

void takeWithPost(ListPaging& paging) {
  // The post's answer is passed through paging as if it had been a request for page 1 that brought
  // comments.
  const ListPaging::Request withPost = paging.first();
  paging.arrived(withPost);
  paging.took(withPost, true);
}

void takeCommentPage(RelaNameDetailMode& post, const ListPaging::Request& request,
                     const std::vector<CommentSecondModel>& list, ListPaging& paging, ui::TableView& table,
                     bool hideFooter, std::optional<int> firstSection) {
  // Counted before the list changes: with 20 comments shown, a next page updates the table from 20
  // on, while a replacing page starts at 0.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : post.commlist.size();
  if (!list.empty() || (request.next && !post.commlist.empty())) {
    // A comment sent before its page came is listed already.
    paging.takeById(request, post.commlist, list, !list.empty(),
                    [](const CommentSecondModel& comment) { return comment.id; });
  } else if (!request.next) {
    post.commlist.clear();
    paging.clear();
  }
  if (list.empty() && !post.commlist.empty()) {
    if (auto header = table.refreshHeader()) header->setHidden(true);
    if (auto footer = table.refreshFooter(); footer && hideFooter) footer->setHidden(true);
    showNoMoreComments();
  }
  if (firstSection)
    ListPaging::showSections(table, *firstSection, kept, post.commlist.size());
  else
    ListPaging::showRows(table, 0, kept, post.commlist.size());
  endRefreshing(table);
}

bool removeComment(RelaNameDetailMode& post, const std::string& commentId) {
  if (std::erase_if(post.commlist, [&](const CommentSecondModel& c) { return c.id == commentId; }) == 0) return false;
  // The count is kept as text and stops at zero: "3" becomes "2", "0" stays "0".
  post.commentNum = std::to_string(std::max<long long>(0, base::integerValue(post.commentNum) - 1));
  return true;
}

}  // namespace CircleFeed
