#pragma once
// The web page of a banner or of a shared link, titled with its title, with a share button
// on the right: the services tab's banners, a chat's share bubble and the circle open it
// with the link's record.

#include <memory>

#include "Clinic/TopImageModel.h"
#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class TopImageInfoViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  static constexpr double kTimeout = 10;

  // Set before the page is shown: at least `title` and `htmlUrl`; a share also sends
  // `articleImageUrl` and `bannerId`.
  const TopImageModel& model() const { return model_; }
  void setModel(TopImageModel model) { model_ = std::move(model); }

  void viewDidLoad() override;

  // The share button: the share sheet for the page; a visitor who picks a target that needs
  // an account gets the log-in over the page.
  void RightDown();

 private:
  TopImageModel model_;
  std::shared_ptr<ui::WebView> webview_;
};
