/*
 * Turns a post into a title, a text and a link, then opens the share sheet with them and a
 * picture. The texts are ready before anything is loaded; the picture may arrive later, so the
 * sheet opens from a callback that checks the screen again. A post's page goes through the same
 * path as the other callers, with its own choice of cut and pictures.
 */
#include "Circle/CirclePostShare.h"

#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Tool/BasicFunctions.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Image.h"
#include "ui/RemoteImage.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace CircleFeed {

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

ShareText shareTextOf(const std::string& content, const std::string& url, ShareCut cut) {
  ShareText share;
  // A post without an address is shared without a link.
  if (!url.empty()) share.link = url + circleKeys::kShareSuffix;
  // `cut` selects only how the length is measured for this test; the shortening below counts
  // UTF-16 units in both cases.
  const bool tooLong = cut == ShareCut::Characters ? base::text::utf16Length(content) > kShareTextLength
                                                   : chineseTextLength(content) > kShareTextLength;
  if (content.empty())
    share.title = circleTexts::kEmptyShareText;
  else if (tooLong)
    share.title = base::text::truncatedToUtf16Length(content, kShareTextLength);
  else
    share.title = content;
  // The text carries the link at its end, while the title stays without it. With no address the
  // two are equal.
  share.text = share.title;
  share.text += share.link;
  return share;
}

void sharePost(const std::shared_ptr<ui::ViewController>& screen, const ShareText& share,
               const std::string& pictureUrl, std::shared_ptr<const ui::Image> noPicture,
               std::shared_ptr<const ui::Image> failedPicture) {
  // Counts the request to share, even if the sheet never opens.
  services::Analytics::shared()->event(circleKeys::kShareEvent);
  // Held weakly so that a slow picture does not keep a closed screen alive; `share` is copied, as
  // this call returns before the load ends.
  std::weak_ptr<ui::ViewController> weak = screen;
  auto present = [weak, share](std::shared_ptr<const ui::Image> picture) {
    auto shown = weak.lock();
    if (!shown || !shown->isViewLoaded() || !shown->view()->window()) return;
    auto service = services::Share::shared();
    using services::Share;
    service->presentShareSheet(shown, service->appKey(), {share.text, std::move(picture), share.link, share.title},
                               {Share::kWechatSession, Share::kWechatTimeline, Share::kQQ, Share::kQzone, Share::kSina},
                               std::weak_ptr<services::ShareDelegate>());
    // Sina is left out here and gets only the common content passed to the sheet.
    for (const char* target : {Share::kQQ, Share::kQzone, Share::kWechatSession, Share::kWechatTimeline})
      service->setTargetData(target, share.title, share.link);
  };
  if (pictureUrl.empty()) return present(std::move(noPicture));
  ui::RemoteImage::load(pictureUrl, [present, failedPicture](std::shared_ptr<const ui::Image> picture) {
    present(picture ? std::move(picture) : failedPicture);
  });
}

void sharePage(const std::shared_ptr<ui::ViewController>& screen, const RelaNameDetailMode& post) {
  // The first picture stands for the post. If it fails to load, the null last argument means the
  // sheet opens without one.
  sharePost(screen, shareTextOf(post.content, post.url, ShareCut::ChineseLength),
            post.minimgs.empty() ? std::string() : post.minimgs.front(), ui::Image::named(circleKeys::kPageShareIcon),
            nullptr);
}

}  // namespace CircleFeed
