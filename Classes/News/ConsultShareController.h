#pragma once
// "分享详情": the page of a news article someone shared in a chat. Made, given the article's
// title, identifier, address and picture, then pushed. Its button on the right opens the
// share sheet for the article. (Collecting it comes with the news subsystem.)

#include <string>

#include "Tool/WebPageViewController.h"

class ConsultShareController : public WebPageViewController {
 public:
  static constexpr const char* kTitle = "分享详情";

  const std::string& shareTitle() const { return shareTitle_; }
  void setShareTitle(std::string title) { shareTitle_ = std::move(title); }
  const std::string& shareId() const { return shareId_; }
  void setShareId(std::string id) { shareId_ = std::move(id); }
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& imageUrl() const { return imageUrl_; }
  void setImageUrl(std::string url) { imageUrl_ = std::move(url); }

  static constexpr const char* kShareImage = "questionAreaHomeRightBg";

  void viewDidLoad() override;
  void moreAction();

 private:
  std::string shareTitle_;
  std::string shareId_;
  std::string url_;
  std::string imageUrl_;
};
