#include "Account/ServiceTermsViewController.h"

#include "base/Settings.h"
#include "ui/WebView.h"

void ServiceTermsViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
  auto root = view();
  auto web = ui::WebView::create(root->bounds());
  web->setScalesPageToFit(true);
  web->setDelegate(selfAs<ServiceTermsViewController>());
  root->addSubview(web);
  webview_ = web;
  web->loadRequest({base::Settings::shared().apiBaseURL() + kTermsPage});
}

void ServiceTermsViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
