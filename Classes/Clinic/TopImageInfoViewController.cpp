#include "Clinic/TopImageInfoViewController.h"

#include "Account/NewLoginViewController.h"
#include "Clinic/ClinicTexts.h"
#include "News/ShareView.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Reachability.h"
#include "services/Share.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/WebView.h"

void TopImageInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(model_.title);
  webview_ = ui::WebView::create(view()->bounds());
  webview_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<TopImageInfoViewController>()));
  view()->addSubview(webview_);
  // While the network is there the page is always fresh; without it a stored copy will do.
  const auto policy = base::Reachability::shared().isReachable()
                          ? ui::WebRequest::CachePolicy::ReloadIgnoringLocalCacheData
                          : ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad;
  webview_->loadRequest({.url = model_.htmlUrl, .cachePolicy = policy, .timeoutInterval = kTimeout});
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      ClinicTexts::TopImageInfo::kShareImage, "", selfAs<TopImageInfoViewController>(),
      &TopImageInfoViewController::RightDown));
}

void TopImageInfoViewController::RightDown() {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto sheet = ShareView::create({0, screen.height(), screen.width(), ShareView::kHeight});
  std::weak_ptr<TopImageInfoViewController> weak = weakSelf<TopImageInfoViewController>();
  sheet->setShareLogout([weak] {
    auto page = weak.lock();
    if (!page) return;
    auto login = AllocDeallocViewController::create<NewLoginViewController>();
    page->presentViewController(ui::NavigationController::create(login), true);
  });
  sheet->presentSnsIconSheetView(selfAs<TopImageInfoViewController>(), services::Share::shared()->appKey(), "",
                                 nullptr, model_.title, model_.articleImageUrl, model_.htmlUrl, model_.bannerId,
                                 std::weak_ptr<services::ShareDelegate>());
}
