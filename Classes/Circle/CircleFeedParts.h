#pragma once
// What the real-name and the anonymous feed share around their lists: merging a page into the
// list, the loading overlay, the empty placeholder, the network test and the brief messages,
// the asking for friendship. The kept copy, the banner, the share of a post and the comment
// pages of a post stand in files of their own (CircleFeedCache, CircleFeedBanner,
// CirclePostShare, CircleCommentPages).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/RelaNameMode.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ListPaging.h"
#include "base/Value.h"

namespace ui {
class Button;
class Image;
class ImageView;
class TableView;
class View;
class ViewController;
}  // namespace ui

namespace CircleFeed {

// Below the list stands the tab bar; the banner takes the list's top.
inline constexpr double kTabBarRoom = 45;
inline constexpr double kMessageSeconds = 0.5;

// Page 1 replaces the list, later pages extend it; a post listed already (by id, which
// `paging` keeps from page to page) stays where it is. Returns how many posts the page brought.
std::size_t merge(ListPaging& paging, std::vector<RelaNameMode>& list, const std::vector<RelaNameMode>& page,
                  bool firstPage);

// A post the server deleted leaves every list that shows it, not only the one it was
// deleted from: a doctor who deletes it from his own posts finds it gone from the feed too.
void tellDeleted(const std::string& id);
// Calls `drop` with the id of each post deleted while `owner` lives.
void whenDeleted(const std::weak_ptr<void>& owner, std::function<void(const std::string& id)> drop);

// One spinner over a view that takes every touch; a second add keeps the first.
class LoadingOverlay {
 public:
  void add(ui::View& view);
  void remove();
  bool isShown() const { return static_cast<bool>(backView_); }

 private:
  std::shared_ptr<ui::View> backView_;
};

// The empty-list view over `view`: "暂无数据" under the drop, centred on the screen.
std::shared_ptr<ui::View> makeErrorView(const std::shared_ptr<ui::View>& view);

bool isReachable();
// "网络异常，请检查网络连接", gone half a second later.
void showNoNetwork();
// "没有更多动态了", gone half a second later.
void showEndOfList();
// "没有更多评论了", gone half a second later.
void showNoMoreComments();
// Both the pull-down header and the pull-up footer stop spinning.
void endRefreshing(ui::TableView& table);

// A post's deletion that did not go through, in either feed: a refusal shows "删除失败",
// a request that reached no server the network message.
void showDeleteFailed(const ApiAnswer<bool>& answer);

// Whether `id` is an id as the server gives them: decimal digits, no more than 18.
bool isServerId(const std::string& id);

// ---- Asking a doctor to be a friend (the feed's suggested doctor, the lists of doctors) ----
// Whether a doctor's `relation` says the two are friends or a request is under way (2, 3
// or 4): nobody offers the friend request then.
bool isRelated(const std::string& relation);
// The modal log-in over `screen`, for a visitor.
void presentLogin(ui::ViewController& screen);
// The friend request to the doctor `userid` ("验证消息") pushed on the navigation stack of
// `screen`; a visitor gets the modal log-in instead. Whether the request opened.
bool askFriend(ui::ViewController& screen, const std::string& userid);

// The notices: "没有更多通知了", gone half a second later.
void showNoMoreNotices();

}  // namespace CircleFeed
