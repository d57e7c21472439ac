/*
 * Shows the server's terms page in a web view that fills the screen, and lays the no-data
 * placeholder over it when loading fails.
 */
#include "Account/ServiceTermsViewController.h"

#include "Account/AccountTexts.h"
#include "base/Settings.h"
#include "ui/WebView.h"

namespace {

namespace serviceTermsTexts = AccountTexts::ServiceTerms;

// Relative to the API server's base address.
constexpr const char* kTermsPage = "club/register.html";

}  // namespace

void ServiceTermsViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(serviceTermsTexts::kTitle);
  auto root = view();
  auto web = ui::WebView::create(root->bounds());
  web->setScalesPageToFit(true);
  // Set before the request starts, so that an early failure also reaches didFailLoadWithError.
  web->setDelegate(selfAs<ServiceTermsViewController>());
  root->addSubview(web);
  webview_ = web;
  // The two parts are joined as they are, so the base address has to end in a slash.
  web->loadRequest({base::Settings::shared().apiBaseURL() + kTermsPage});
}

void ServiceTermsViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
