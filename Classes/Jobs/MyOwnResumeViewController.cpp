/*
 * Loads the address given by setUrl, which must be set before the view loads, and hides the web
 * view when the address is not a web address or loading fails.
 */
#include "Jobs/MyOwnResumeViewController.h"

#include "Jobs/JobsTexts.h"
#include "net/Request.h"
#include "ui/WebView.h"

void MyOwnResumeViewController::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  setTitle(JobsTexts::kCenterTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  loadPage(url_);
  if (!net::isWebAddress(url_)) webView()->setHidden(true);
}

void MyOwnResumeViewController::didFailLoadWithError(ui::WebView& webView, const net::Error& error) {
  webView.setHidden(true);
  WebPageViewController::didFailLoadWithError(webView, error);
}
