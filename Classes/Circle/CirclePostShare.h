#pragma once
// Sharing a post: the circle screen for the feeds, and both post pages.

#include <cstddef>
#include <memory>
#include <string>

#include "Circle/RelaNameDetailMode.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace CircleFeed {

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

}  // namespace CircleFeed
