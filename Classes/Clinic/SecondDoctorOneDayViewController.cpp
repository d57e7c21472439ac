/*
 * Shows one web page, with a loading sign while it loads and a no-data view if it fails. The
 * address does double duty: it is what gets loaded and what decides the title.
 */
#include "Clinic/SecondDoctorOneDayViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "ui/WebView.h"

void SecondDoctorOneDayViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  namespace doctorOneDayTexts = ClinicTexts::DoctorOneDay;
  using Page = ClinicApi::DoctorDayPage;
  // The whole address must match; one that differs in any character gets the last title.
  if (url_ == ClinicApi::doctorDayAddress(Page::Contribute))
    setTitle(doctorOneDayTexts::kContribute);
  else if (url_ == ClinicApi::doctorDayAddress(Page::Activity))
    setTitle(doctorOneDayTexts::kActivity);
  else
    setTitle(doctorOneDayTexts::kAbout);
  webview_ = ui::WebView::create(view()->bounds());
  // Set before the request starts, so that the first load callback is not missed.
  webview_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<SecondDoctorOneDayViewController>()));
  view()->addSubview(webview_);
  webview_->loadRequest({.url = url_});
}

void SecondDoctorOneDayViewController::webViewDidStartLoad(ui::WebView&) { addLoading(); }

void SecondDoctorOneDayViewController::webViewDidFinishLoad(ui::WebView&) { removeLoading(); }

void SecondDoctorOneDayViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  // The loading sign is taken down on failure too, or it would stay over the error view.
  removeLoading();
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
