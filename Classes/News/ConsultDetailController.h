#pragma once
// The page of one news article, "资讯详情": the article's page in a web view, a collect
// icon on the navigation bar, and a bottom bar with the comment button (its badge counts
// the comments above ten) and "更多", which slides in a side menu with "点赞", "收藏" and
// "分享". Once the page has loaded, the doctor's state of the article (collected, praised,
// comment count) comes from the server; a visitor who touches praise, collect or the
// comments is asked to log in, and the state is fetched again once a doctor is back.
//
// The collected state is one: the icon, the collect button's title and what the button does
// next follow every state reply and every collect outcome, from the icon or the button.

#include <functional>
#include <memory>
#include <string>

#include "News/ArticleModel.h"
#include "News/StateModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "base/Value.h"
#include "ui/TextViewDelegate.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class Button;
class LayoutConstraint;
class View;
class WebView;
}  // namespace ui
class BadgeValueButton;
class CommentComposer;
class ShareView;
namespace ui {
class TextField;
}

class ConsultDetailController : public BasicViewController,
                                public ui::WebViewDelegate,
                                public ui::TextViewDelegate {
 public:
  static constexpr double kMenuWidth = 130;
  static constexpr double kBarHeight = 44;
  static constexpr double kMenuSeconds = 0.3;
  // How long a result message stays before the page acts on it.
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kTimeout = 20;

  // Set before the page is shown.
  const ArticleModel& articleModel() const { return articleModel_; }
  void setArticleModel(ArticleModel model) { articleModel_ = std::move(model); }
  // The opener's copies of the article's address and id; the page works from the article.
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& themeid() const { return themeid_; }
  void setThemeid(std::string themeid) { themeid_ = std::move(themeid); }
  // "CollectedList" from the collections list, whose resumeBlock hears of an article that
  // stopped being collected here.
  void setCollectFlag(std::string flag) { collectFlag_ = std::move(flag); }
  void setResumeBlock(std::function<void(const ArticleModel&)> block) { resumeBlock_ = std::move(block); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  // Keeps the composer's text as the article's draft, unless a visitor left nothing.
  ~ConsultDetailController() override;

  // Asks the server for the doctor's state of the article.
  void getState();
  // The navigation icon: toggles the collection on the server.
  void collectAction(ui::Button& sender);
  // The collect button: collects, or removes a collected article.
  void collectionAction(ui::Button& sender);
  void collectionSureAction(ui::Button& sender);
  void cancelCollectionAction(ui::Button& sender);
  void approveAction(ui::Button& sender);
  // The application's share sheet.
  void customShareAction();
  // The share service's own sheet of social targets.
  void shareAction();
  // Opens or closes the side menu.
  void moreAction();
  void webViewTap();
  void comeBack() override;
  void commentAction();

  // The comment bar: a touch on the field opens the composer over the keyboard; the cover
  // behind it closes it; each send button sends the text (the anonymous one with level 2),
  // and a sent comment opens the comment list with the count raised.
  void nonameCommentAction();
  void tapsAction();
  void commentTypeAction(ui::Button& sender);
  bool shouldChangeTextInRange(ui::TextView& textView, base::text::Range range,
                               const std::string& replacement) override;
  void textViewDidChange(ui::TextView& textView) override;
  std::shared_ptr<CommentComposer> composer() const { return nonameView_; }

  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  bool isVisitor() const { return pid_.empty(); }
  // The doctor as the state request names him: a visitor is "0".
  std::string userID() const;
  void visitorLogin();
  void setCollected(bool collected);
  // Once the outcome's message has stood: hides it, shows `collected`, and hands an article
  // removed from the collections list back (closing the page when `closePage`).
  void settleLater(bool collected, bool closePage);
  void showCommentCount(int count);
  void initSubLayer();
  void keyboardWillChangeFrame(const base::Value& userInfo);
  void layoutComposer();
  // Pushes the comment list opened with `count` comments.
  void openComments(int count);
  void setIconEnabled(bool enabled);
  void animateMenu(double right, double webLeft, double webRight, std::function<void()> done);
  // Opens the sheet once the article's picture is settled.
  void presentShareView();

  ArticleModel articleModel_;
  std::string url_;
  std::string themeid_;
  std::string collectFlag_;
  std::function<void(const ArticleModel&)> resumeBlock_;

  std::string pid_;
  StateModel stateModel_;
  bool isCollect_ = false;
  bool needState_ = false;
  // The draft as the composer last took it from the store.
  std::string restoredDraft_;
  // Whether this page said that its draft's comment may already be published.
  std::shared_ptr<bool> toldMayBePublished_ = std::make_shared<bool>(false);
  bool home_ = true;
  std::string flag_;
  // The state request whose reply counts; replies of earlier ones are dropped.
  RequestGeneration stateTicket_;
  bool pageLoading_ = false;

  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::View> coverView_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::View> menu_;
  std::shared_ptr<ui::Button> collectIcon_;
  std::shared_ptr<ui::Button> commentBtn_;
  std::shared_ptr<ui::Button> moreBtn_;
  std::shared_ptr<ui::Button> btnPraise_;
  std::shared_ptr<ui::Button> btnCollect_;
  std::shared_ptr<ui::Button> btnShare_;
  std::shared_ptr<BadgeValueButton> badgeBtn_;
  std::shared_ptr<ShareView> shareView_;
  std::shared_ptr<ui::View> commentView_;
  std::shared_ptr<ui::TextField> tfComment_;
  std::shared_ptr<ui::Button> commentField_;
  std::shared_ptr<CommentComposer> nonameView_;
  std::shared_ptr<ui::View> coverNoname_;
  std::shared_ptr<ui::LayoutConstraint> superViewFronRight_;
  std::shared_ptr<ui::LayoutConstraint> webViewFromLeft_;
  std::shared_ptr<ui::LayoutConstraint> webViewFromRight_;
};
