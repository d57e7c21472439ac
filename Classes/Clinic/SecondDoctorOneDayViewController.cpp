#include "Clinic/SecondDoctorOneDayViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "ui/WebView.h"

void SecondDoctorOneDayViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  namespace texts = ClinicTexts::DoctorOneDay;
  using Page = ClinicApi::DoctorDayPage;
  if (url_ == ClinicApi::doctorDayAddress(Page::Contribute))
    setTitle(texts::kContribute);
  else if (url_ == ClinicApi::doctorDayAddress(Page::Activity))
    setTitle(texts::kActivity);
  else
    setTitle(texts::kAbout);
  webview_ = ui::WebView::create(view()->bounds());
  webview_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<SecondDoctorOneDayViewController>()));
  view()->addSubview(webview_);
  webview_->loadRequest({.url = url_});
}

void SecondDoctorOneDayViewController::webViewDidStartLoad(ui::WebView&) { addLoading(); }

void SecondDoctorOneDayViewController::webViewDidFinishLoad(ui::WebView&) { removeLoading(); }

void SecondDoctorOneDayViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  removeLoading();
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
