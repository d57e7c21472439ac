/*
 * Loads the model's web address into a web view and offers its article for sharing. The model has
 * to be set before the view loads, since the title and the request are taken from it once, in
 * viewDidLoad. The share button later reads the same model.
 */
#include "Clinic/TopImageInfoViewController.h"

#include "Clinic/ClinicTexts.h"
#include "News/NewsScreens.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Reachability.h"
#include "ui/NavigationItem.h"
#include "ui/WebView.h"

void TopImageInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(model_.title);
  webview_ = ui::WebView::create(view()->bounds());
  // The delegate is set before loadRequest, so it is in place for the events of the first load.
  webview_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<TopImageInfoViewController>()));
  view()->addSubview(webview_);
  // While the network is there the page is always fresh; without it a stored copy will do.
  const auto policy = base::Reachability::shared().isReachable()
                          ? ui::WebRequest::CachePolicy::ReloadIgnoringLocalCacheData
                          : ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad;
  // The cache policy is fixed when the page opens; a network that comes or goes later does not
  // change this request.
  webview_->loadRequest({.url = model_.htmlUrl, .cachePolicy = policy, .timeoutInterval = kTimeout});
  auto share = UIBarButtonItemZV::buttonWithNorImage(ClinicTexts::TopImageInfo::kShareImage, "",
                                                    selfAs<TopImageInfoViewController>(),
                                                    &TopImageInfoViewController::RightDown);
  // The button is a picture without text, so the label gives screen readers something to say.
  share->setAccessibilityLabel(NewsScreens::kShareButtonLabel);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(share));
}

void TopImageInfoViewController::RightDown() {
  NewsScreens::showShareSheet(selfAs<TopImageInfoViewController>(), "", model_.title, model_.articleImageUrl,
                              model_.htmlUrl, model_.bannerId);
}
