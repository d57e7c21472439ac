#pragma once
// Decides which loads a web view may start (navigation, link taps) and hears each load
// start, finish and fail. A page with frames starts and finishes once per frame, so
// didFinishLoad may come several times per page; isLoading() is false only after the last.

#include "net/Error.h"
#include "ui/WebRequest.h"

namespace ui {

class WebView;

class WebViewDelegate {
 public:
  enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

  virtual ~WebViewDelegate() = default;
  virtual bool shouldStartLoadWithRequest(WebView&, const WebRequest&, NavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void didFailLoadWithError(WebView&, const net::Error&) {}
};

}  // namespace ui
