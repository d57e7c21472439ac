#pragma once
// "分享详情": the page of a news article someone shared in a chat. Made, given the article's
// title, identifier, address and picture, then pushed. It asks the server whether the
// doctor has collected the article, and its button on the right opens the share sheet
// with the collect cell, whose touch toggles the collection on the server. The sheet is
// made once and shown again with the collected state of the moment.

#include <memory>
#include <string>

#include "News/StateModel.h"
#include "Tool/WebPageViewController.h"

namespace ui {
class Button;
}
class ShareView;

class ConsultShareController : public WebPageViewController {
 public:
  static constexpr const char* kTitle = "分享详情";
  static constexpr const char* kShareImage = "questionAreaHomeRightBg";
  static constexpr double kTimeout = 20;
  static constexpr double kMessageSeconds = 0.5;

  const std::string& shareTitle() const { return shareTitle_; }
  void setShareTitle(std::string title) { shareTitle_ = std::move(title); }
  const std::string& shareId() const { return shareId_; }
  void setShareId(std::string id) { shareId_ = std::move(id); }
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& imageUrl() const { return imageUrl_; }
  void setImageUrl(std::string url) { imageUrl_ = std::move(url); }

  void viewDidLoad() override;
  // Opens the share sheet once the article's picture is settled; `sender` waits meanwhile.
  void moreAction(ui::Button& sender);
  // The sheet's collect cell: toggles the collection on the server.
  void collectionAction(ui::Button& sender);
  void getState();

 private:
  void presentShareView();

  std::string shareTitle_;
  std::string shareId_;
  std::string url_;
  std::string imageUrl_;

  std::string pid_;
  StateModel stateModel_;
  bool isCollect_ = false;
  std::shared_ptr<ShareView> shareView_;
};
