#pragma once
// What the real-name and the anonymous feed share around their lists: the offline copy of
// the last list reply, merging a page into the list, the loading overlay, the empty
// placeholder, the unread-notices banner, the network test and the brief messages; and what
// the feeds and the post pages share: a post's comment pages and the share of a post.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "Tool/ApiAnswer.h"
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
inline constexpr double kBannerHeight = 35;
inline constexpr double kMessageSeconds = 0.5;

// The offline copy: the whole reply, nulls kept, as a keyed archive in the documents folder.
std::filesystem::path cachePath(const char* fileName);
// The kept reply; nothing when there is no file, it cannot be read, or it holds no object
// or an empty one.
std::optional<base::Value> readCache(const char* fileName);
void writeCache(const char* fileName, const base::Value& reply);

// Page 1 replaces the list, later pages extend it; a post listed already (by id) stays
// where it is. Returns how many posts the page brought.
std::size_t merge(std::vector<RelaNameMode>& list, std::vector<RelaNameMode> page, bool firstPage);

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

// The unread-notices banner at the top of a feed, with its arrow; both hidden at first.
struct Banner {
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::ImageView> arrow;
};
Banner makeBanner(ui::View& view, const char* arrowImage);
// Shows `count` notices (a count that is no positive number, or a one-doctor feed, hides
// the banner) and moves the table under it or back to the top.
void updateBanner(const Banner& banner, const std::string& count, bool oneDoctor, ui::TableView& table);

bool isReachable();
// "网络异常，请检查网络连接", gone half a second later.
void showNoNetwork();
// "没有更多动态了", gone half a second later.
void showEndOfList();
// "没有更多评论了", gone half a second later.
void showNoMoreComments();
// Both the pull-down header and the pull-up footer stop spinning.
void endRefreshing(ui::TableView& table);

// A pull on a post's page: without the network the message shows and the pull's spinner
// (the header's or the footer's) stops; otherwise `load` runs.
void pullComments(ui::TableView& table, bool header, const std::function<void()>& load);
// A page `page` of comments for `post`, asked with `pageOne` at `page`: page 1 replaces the
// comments; a comment listed already (by id) stays where it is. An empty page while
// comments show says "没有更多评论了" and hides the pull-down header (and the pull-up footer
// with `hideFooter`); every page but an empty one on a post without comments moves `pageOne`
// on. Both spinners stop and the table reloads.
void takeCommentPage(RelaNameDetailMode& post, int page, const std::vector<CommentSecondModel>& list, int& pageOne,
                     ui::TableView& table, bool hideFooter);

// Takes the comment `commentId` out of `post`, wherever a refresh has moved it, and counts one
// comment fewer; false, changing nothing, when it has gone.
bool removeComment(RelaNameDetailMode& post, const std::string& commentId);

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

// ---- Sharing a post: the circle screen for the feeds, and both post pages ----

// Where a post's text is cut for a share: the feeds past 50 characters, the post pages when
// it is longer than 50 by `chineseTextLength` (a Latin letter counts half, so 60 go whole).
enum class ShareCut { Characters, ChineseLength };
inline constexpr std::size_t kShareTextLength = 50;
// What a share of a post sends: the title (the post's text cut at a whole character, "  "
// for none), the text (the title followed by the link) and the link (the post's address with
// the share mark, none for a post without an address). Built afresh for every share, so the
// address never grows.
struct ShareText {
  std::string title;
  std::string text;
  std::string link;
};
ShareText shareTextOf(const std::string& content, const std::string& url, ShareCut cut);
// Reports the share and presents the share sheet over `screen` with `share` and a picture:
// the one at `pictureUrl` by the image loader, `noPicture` when there is no address, and
// `failedPicture` (none when null) when it cannot be had. A screen that has left its window
// by then shows no sheet.
void sharePost(const std::shared_ptr<ui::ViewController>& screen, const ShareText& share,
               const std::string& pictureUrl, std::shared_ptr<const ui::Image> noPicture,
               std::shared_ptr<const ui::Image> failedPicture);
// The share of a post's page: its text cut by `chineseTextLength`, its first thumbnail or
// "default_share_icon.png", none when the thumbnail cannot be had.
void sharePage(const std::shared_ptr<ui::ViewController>& screen, const RelaNameDetailMode& post);

// The notices: "没有更多通知了", gone half a second later.
void showNoMoreNotices();

}  // namespace CircleFeed
