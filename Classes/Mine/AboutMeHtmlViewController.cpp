#include "Mine/AboutMeHtmlViewController.h"

#include "Mine/MineTexts.h"
#include "base/Settings.h"
#include "ui/WebView.h"

namespace {

constexpr const char* kIntroductionPage = "club/introduce.html";

}  // namespace

std::string AboutMeHtmlViewController::introductionURL() {
  return base::Settings::shared().apiBaseURL() + kIntroductionPage;
}

void AboutMeHtmlViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(MineTexts::AboutMe::kTitle);
  auto root = view();
  auto web = ui::WebView::create(root->bounds());
  web->setDelegate(selfAs<AboutMeHtmlViewController>());
  root->addSubview(web);
  webView_ = web;
  web->loadRequest({introductionURL()});
}

void AboutMeHtmlViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
