/*
 * Shows a web page and turns its job links into a native screen. Every load the web view proposes
 * passes through shouldStartLoadWithRequest, which either lets it run or cancels it and calls
 * openJob. The flag opening_ spans the request for the job's record, so only one is under way at a
 * time.
 */
#include "Jobs/CompanyDetailViewController.h"

#include <utility>

#include "Jobs/JobsApi.h"
#include "Jobs/JobsTexts.h"
#include "Jobs/MyResumeViewController.h"
#include "Tool/ScreenMessage.h"
#include "net/FormEncoding.h"
#include "ui/NavigationController.h"
#include "ui/WebView.h"

namespace {

namespace jobsTexts = JobsTexts;

// The size test must come first: for a text shorter than the ending, the unsigned subtraction
// would wrap round and compare would throw.
bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::shared_ptr<CompanyDetailViewController> CompanyDetailViewController::withAddress(std::string url) {
  auto page = AllocDeallocViewController::create<CompanyDetailViewController>();
  page->setHtmlUrl(std::move(url));
  return page;
}

// For "job?id=42&detail" the part after '?' is "id=42&detail", and the result is "42". A fragment
// is cut off at '#'; without one, find gives npos and substr keeps the whole rest. The id is
// returned as a copy because the decoded pairs end with this call.
std::optional<std::string> CompanyDetailViewController::jobIdOf(const std::string& url) {
  const auto query = url.find('?');
  if (query == std::string::npos) return std::nullopt;
  const std::string_view rest = std::string_view(url).substr(query + 1);
  const net::form::Pairs pairs = net::form::decode(rest.substr(0, rest.find('#')));
  const std::string* id = net::form::find(pairs, "id");
  if (!id || id->empty()) return std::nullopt;
  return *id;
}

void CompanyDetailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(jobsTexts::kCompanyTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  webView_ = ui::WebView::create(view()->bounds());
  // Set before loadRequest so that the first load already reports to this screen.
  webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<CompanyDetailViewController>()));
  view()->addSubview(webView_);
  webView_->loadRequest({.url = htmlUrl_});
}

void CompanyDetailViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (webView_) webView_->setFrame(view()->bounds());
}

bool CompanyDetailViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request,
                                                             NavigationType) {
  if (!endsWith(request.url, jobsTexts::kJobLinkEnd)) return true;
  const auto jobId = jobIdOf(request.url);
  if (!jobId) return true;
  // A touch during a running request starts no second one, but the link is still cancelled below
  // so the page does not navigate away.
  if (!opening_) openJob(*jobId);
  return false;
}

void CompanyDetailViewController::openJob(const std::string& jobId) {
  opening_ = true;
  auto weak = weakSelf<CompanyDetailViewController>();
  JobsApi::companyJob(jobId, [weak](const ApiAnswer<EmployHomeModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the answer is judged, so after a failure or refusal the same link can be
    // touched again.
    self->opening_ = false;
    if (answer.isFailed()) {
      ScreenMessage::showMessage(jobsTexts::kCompanyJobFailed);
      return;
    }
    if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
      return;
    }
    if (auto navigation = self->navigationController())
      navigation->pushViewController(MyResumeViewController::withJob(answer.value()), true);
  });
}

// Covers the page with the no-data view, marked by the network error tag.
void CompanyDetailViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
