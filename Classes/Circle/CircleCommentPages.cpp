#include "Circle/CircleCommentPages.h"

#include <algorithm>
#include <unordered_set>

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

void takeCommentPage(RelaNameDetailMode& post, int page, const std::vector<CommentSecondModel>& list, int& pageOne,
                     ui::TableView& table, bool hideFooter) {
  if (page == 1) post.commlist.clear();
  // A comment sent before its page came is listed already.
  std::unordered_set<std::string> listed;
  for (const CommentSecondModel& shown : post.commlist) listed.insert(shown.id);
  for (const CommentSecondModel& comment : list)
    if (comment.id.empty() || listed.insert(comment.id).second) post.commlist.push_back(comment);
  if (list.empty() && !post.commlist.empty()) {
    if (auto header = table.refreshHeader()) header->setHidden(true);
    if (auto footer = table.refreshFooter(); footer && hideFooter) footer->setHidden(true);
    showNoMoreComments();
  }
  if (!list.empty() || !post.commlist.empty()) pageOne = page + 1;
  table.reloadData();
  endRefreshing(table);
}

bool removeComment(RelaNameDetailMode& post, const std::string& commentId) {
  if (std::erase_if(post.commlist, [&](const CommentSecondModel& c) { return c.id == commentId; }) == 0) return false;
  post.commentNum = std::to_string(std::max<long long>(0, base::integerValue(post.commentNum) - 1));
  return true;
}

}  // namespace CircleFeed
