/*
 * Loads the rules page into a web view as large as the page and covers a failed load with the
 * network placeholder.
 */
#include "Mine/ScoreRuleController.h"

#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"

void ScoreRuleController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(MineTexts::ScoreRule::kTitle);
  auto root = view();
  auto web = ui::WebView::create(root->bounds());
  // Set before loadRequest, so that even an early failure is reported.
  web->setDelegate(selfAs<ScoreRuleController>());
  root->addSubview(web);
  webview_ = web;
  web->loadRequest({MineApi::pointRulesURL()});
}

void ScoreRuleController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
