#pragma once
// The application's share sheet, for the news, banner and link pages: it slides up from
// the bottom of the application's window over a dimmed cover and offers its targets in a
// grid, four to a row: "医圈", "微信好友", "朋友圈", "QQ", "QQ空间", "微博", "名片夹" (the
// WeChat and QQ targets only while their application is installed), then a collect cell
// that a caller switches on with the flag "needCollection". The five social targets share
// the page through the social-share service. "医圈" and "名片夹" need an account: a
// visitor's touch calls shareLogout; for a signed-in doctor "医圈" pushes the circle's
// composer with the page as a link card and "名片夹" the colleague chooser, on the
// presenting screen's stack. Any touch on a target, the collect cell or the cover closes
// the sheet; the collect cell hands its button to collectResume, whose caller owns the
// collection.
//
// The sheet takes the picture at the image address itself; until that is settled (the
// picture, or "default_share_icon") it holds nothing to share and its targets do nothing.
// A sheet already shown is not shown again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "News/NewsScreens.h"
#include "ui/View.h"

namespace services {
class ShareDelegate;
}
namespace ui {
class Button;
class Image;
class NavigationController;
class ViewController;
}  // namespace ui

class ShareView : public ui::View {
 public:
  static constexpr double kHeight = 162;
  static constexpr double kCellHeight = 80;
  static constexpr double kRow = 81;
  static constexpr double kSlideIn = 0.2;
  static constexpr double kSlideOut = 0.3;
  static constexpr double kCoverAlpha = 0.3;

  // `frame`: below the screen's bottom edge, as wide as the screen, kHeight high.
  static std::shared_ptr<ShareView> create(ui::Rect frame);
  explicit ShareView(ui::Rect frame);

  // What a page's share button opens: the sheet for `page`, whose visitor is asked to log
  // in over it (modally) when a target needs an account.
  static std::shared_ptr<ShareView> showForPage(const std::shared_ptr<ui::ViewController>& page,
                                                const std::string& shareText, const std::string& title,
                                                const std::string& imageUrl, const std::string& url,
                                                const std::string& shareId);
  // What those buttons are called for those who cannot see their picture.
  static constexpr const char* kShareButtonLabel = NewsScreens::kShareButtonLabel;

  // The tags of the targets, by their place in the full grid: "医圈" 100 … "名片夹" 700.
  static constexpr int kTagStep = 100;
  static constexpr const char* kNeedCollection = "needCollection";

  void setShareLogout(std::function<void()> block) { shareLogout_ = std::move(block); }
  // Read at each presentation: "needCollection" gives the collect cell its icon and title,
  // `isCollected` chooses the icon.
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  void setIsCollected(bool collected) { isCollected_ = collected; }
  void setCollectResume(std::function<void(ui::Button& collectButton)> block) { collectResume_ = std::move(block); }

  // Shows the sheet over the application's window for `controller`'s page. The key and
  // the delegate are taken and not used, and so is the picture: the sheet shares the
  // picture at `shareImgeUrl` (or its own default one). Once the sheet has slid in it
  // holds the text, title, address and id it shares.
  void presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller, const std::string& appKey,
                               const std::string& shareText, const std::shared_ptr<const ui::Image>& shareImage,
                               const std::string& shareTitle, const std::string& shareImgeUrl,
                               const std::string& shareUrl, const std::string& shareId,
                               const std::weak_ptr<services::ShareDelegate>& delegate);

  const std::string& shareText() const { return shareText_; }
  const std::string& title() const { return title_; }
  const std::string& url() const { return url_; }
  const std::string& shareId() const { return shareId_; }
  const std::string& imageUrl() const { return imageUrl_; }

  void shareAction(ui::Button& sender);
  void collectionAction(ui::Button& sender);
  void cancelShareAction();
  void layoutSubviews() override;

 private:
  void buildTargets();
  void close();
  void showColleagueChooser();
  void showPublisher();
  std::shared_ptr<ui::NavigationController> navigation() const;

  std::function<void()> shareLogout_;
  std::string flag_;
  bool isCollected_ = false;
  std::function<void(ui::Button&)> collectResume_;
  // Counts the presentations, so that a picture arriving late goes to the one that asked.
  std::uint64_t presentations_ = 0;
  std::string shareText_;
  std::string title_;
  std::string url_;
  std::string shareId_;
  std::string imageUrl_;
  std::shared_ptr<const ui::Image> shareIcon_;
  std::weak_ptr<ui::ViewController> controller_;
  std::shared_ptr<ui::View> coverView_;
  bool built_ = false;
};
