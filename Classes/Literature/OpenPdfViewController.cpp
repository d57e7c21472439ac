/*
 * Loads the local file at pdfUrl_ into a web view and follows it through the delegate callbacks.
 * loading_ pairs each addLoading() with one removeLoading(), however often the web view reports a
 * start or finish.
 */
#include "Literature/OpenPdfViewController.h"

#include "Literature/LiteratureTexts.h"
#include "ui/Label.h"
#include "ui/WebView.h"

void OpenPdfViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(LiteratureTexts::kPdfTitle);
  auto root = view();
  auto web = ui::WebView::create(root->bounds());
  web->setScalesPageToFit(true);
  web->setDelegate(selfAs<OpenPdfViewController>());
  root->addSubview(web);
  webView_ = web;

  auto label = ui::Label::create({0, 0, root->bounds().size.width, 30});
  label->setText(LiteratureTexts::kPdfUnreadable);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setCenter({root->bounds().size.width / 2, root->bounds().size.height / 2});
  label->setHidden(true);
  root->addSubview(label);
  errorLabel_ = label;

  // Comes last, so the delegate and the hidden error label are in place before a callback can
  // arrive.
  web->loadRequest(ui::WebRequest::fileRequest(pdfUrl_));
}

void OpenPdfViewController::webViewDidStartLoad(ui::WebView&) {
  if (loading_) return;
  loading_ = true;
  addLoading();
}

void OpenPdfViewController::webViewDidFinishLoad(ui::WebView&) {
  if (!loading_) return;
  loading_ = false;
  removeLoading();
}

void OpenPdfViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  // A failure may arrive with no start reported; the overlay is then left alone, but the label is
  // still shown.
  if (loading_) {
    loading_ = false;
    removeLoading();
  }
  if (auto label = errorLabel_.lock()) label->setHidden(false);
}
