/*
 * Shows a job's web page and lets the doctor collect the job or deliver a resume for it. withJob
 * supplies the job before the view loads; viewDidLoad then builds the views, asks the service for
 * the doctor's state of the job and loads the page. The detail reply sets isSaved_ and only then
 * puts up the collect button, whose touches flip that state after an accepted reply. Replies hold
 * the screen weakly, so one that arrives after it has closed is dropped.
 */
#include "Jobs/MyResumeViewController.h"

#include <utility>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Jobs/CompanyDetailViewController.h"
#include "Jobs/JobsApi.h"
#include "Jobs/JobsTexts.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Reachability.h"
#include "net/Request.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/WebView.h"

namespace {

namespace jobsTexts = JobsTexts;

constexpr double kButtonInset = 8;

// The size is compared first because the subtraction would wrap round for a text shorter than the
// end. For "a?id=5&enter", 12 characters long, the comparison starts at 12 - 6 = 6 and matches
// "&enter".
bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The job is set before the page is returned, since viewDidLoad reads its id and address as soon
// as the view loads.
std::shared_ptr<MyResumeViewController> MyResumeViewController::withJob(EmployHomeModel job) {
  auto page = AllocDeallocViewController::create<MyResumeViewController>();
  page->setModelData(std::move(job));
  return page;
}

void MyResumeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(jobsTexts::kJobTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<MyResumeViewController>();
  const ui::Rect bounds = view()->bounds();
  // The web view leaves room for the bar: at a height of 600 it takes 0 to 550 and the bar 550 to
  // 600. The button inside the bar is 50 - 16 = 34 high. viewDidLayoutSubviews repeats this sum,
  // so change both together.
  webView_ = ui::WebView::create({0, 0, bounds.width(), bounds.height() - kBarHeight});
  webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self));
  view()->addSubview(webView_);
  bottomBar_ = ui::View::create({0, bounds.height() - kBarHeight, bounds.width(), kBarHeight});
  bottomBar_->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(bottomBar_);
  const ui::Color teal = UIColorExtension::colorWithHexString("#0dc3ce").value_or(ui::Color::blackColor());
  deliveryButton_ = ScreenButtons::filledButton(
      jobsTexts::kDeliver,
      {kButtonInset, kButtonInset, bounds.width() - 2 * kButtonInset, kBarHeight - 2 * kButtonInset}, teal);
  // With a title for the disabled state, setEnabled(false) alone switches the wording to
  // delivered.
  deliveryButton_->setTitle(std::string(jobsTexts::kDeliverDone), ui::Control::Disabled);
  deliveryButton_->addTarget(self, &MyResumeViewController::onclickDeliverButton, ui::Control::TouchUpInside);
  bottomBar_->addSubview(deliveryButton_);

  // Asked before the address is checked, so the collect and deliver states are fetched even when
  // the page itself cannot be shown.
  getPositionInfo();
  const std::string& url = modelData_.jobHtmlUrl;
  // Only the job service's web pages are shown: an address of any other kind (a local file
  // among them) is not loaded.
  if (!net::isWebAddress(url)) return addSubviewWithNoData(view(), kNetworkErrorTag);
  // While the network is there the page is always fresh; without it a stored copy will do.
  const auto policy = base::Reachability::shared().isReachable()
                          ? ui::WebRequest::CachePolicy::ReloadIgnoringLocalCacheData
                          : ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad;
  webView_->loadRequest({.url = url, .cachePolicy = policy, .timeoutInterval = kTimeout});
}

void MyResumeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The bar and the button are made in the same viewDidLoad as the web view, so this one check
  // stands for all three.
  if (!webView_) return;
  const ui::Rect bounds = view()->bounds();
  webView_->setFrame({0, 0, bounds.width(), bounds.height() - kBarHeight});
  bottomBar_->setFrame({0, bounds.height() - kBarHeight, bounds.width(), kBarHeight});
  deliveryButton_->setFrame({kButtonInset, kButtonInset, bounds.width() - 2 * kButtonInset, kBarHeight - 2 * kButtonInset});
}

// ---- The job's state ----

void MyResumeViewController::getPositionInfo() {
  auto weak = weakSelf<MyResumeViewController>();
  JobsApi::jobDetail(modelData_.jobId, [weak](const ApiAnswer<EmployHomeModel>& answer) {
    auto self = weak.lock();
    // Without an accepted answer the screen stays as it is: on a first request, no collect button
    // and a deliver button that can still be touched.
    if (!self || !answer.isAccepted()) return;
    self->isSaved_ = answer.value().jobSaved;
    self->isDeliver_ = answer.value().jobDelivery;
    // Here "0" means the resume has already been delivered, just as "0" in isSaved_ means
    // collected; it does not stand for "no".
    if (self->isDeliver_ == "0")
      self->deliveryButton_->setEnabled(false);
    else
      self->deliveryButton_->setSelected(false);
    // The collect button is first put up here, so a touch on it finds isSaved_ already filled in.
    self->setNavRightBtn();
  });
}

// Makes a new button from isSaved_ and replaces whatever was at the top right, so a repeated
// detail reply also corrects the picture.
void MyResumeViewController::setNavRightBtn() {
  auto button =
      ScreenButtons::barPictureButton(isSaved_ == "0" ? jobsTexts::kCollectedImage : jobsTexts::kNotCollectedImage);
  button->addTarget(selfAs<MyResumeViewController>(), &MyResumeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

// The log-in gets a navigation controller of its own because it is presented over this screen, not
// pushed onto its stack.
void MyResumeViewController::presentLogin() {
  presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

// ---- Collect ----

void MyResumeViewController::RightDown(ui::Button& sender) {
  // Counted before the log-in check and the running-request check, so the event measures touches,
  // not requests.
  services::Analytics::shared()->event(jobsTexts::kCollectEvent);
  if (DoctorIdenTool::backIden() == 0) return presentLogin();
  // Set just before sending and cleared at the start of the reply, ahead of the outcome checks, so
  // a failed or refused request leaves the button usable.
  if (collecting_) return;
  collecting_ = true;
  // Fixed at the time of the touch and captured by the reply: a detail reply arriving in between
  // may change isSaved_, but the hint and the picture must match the request that was sent.
  const bool removing = isSaved_ == "0";
  // Held weakly because setNavRightBtn may replace the button while the request runs.
  std::weak_ptr<ui::Button> button = sender.selfAs<ui::Button>();
  auto weak = weakSelf<MyResumeViewController>();
  JobsApi::collect(modelData_.jobId, removing ? JobsApi::Collect::Remove : JobsApi::Collect::Insert, true,
                   [weak, button, removing](const ApiAnswer<base::Value>& answer) {
                     auto self = weak.lock();
                     if (!self) return;
                     self->collecting_ = false;
                     if (answer.isFailed()) {
                       ScreenMessage::showMessage(jobsTexts::kCollectFailed);
                       return;
                     }
                     // A refusal leaves both the state and the picture as they were.
                     if (!answer.isAccepted()) return;
                     UIViewControllerHUD::showHint(*self, removing ? jobsTexts::kUncollected : jobsTexts::kCollected);
                     // The local state follows the service only after acceptance. Starting from
                     // "0", a touch removes and leaves "-1"; the next touch sees something other
                     // than "0", inserts, and returns to "0".
                     self->isSaved_ = removing ? "-1" : "0";
                     if (auto tapped = button.lock())
                       tapped->setBackgroundImage(
                           ui::Image::named(removing ? jobsTexts::kNotCollectedImage : jobsTexts::kCollectedImage));
                   });
}

// ---- Deliver ----

void MyResumeViewController::onclickDeliverButton() {
  services::Analytics::shared()->event(jobsTexts::kDeliverEvent);
  // Every way out from here has to take the loading indicator away again: the visitor's branch
  // does so at once, the reply before it looks at the answer.
  addLoading();
  if (DoctorIdenTool::backIden() == 0) {
    removeLoading();
    return presentLogin();
  }
  auto weak = weakSelf<MyResumeViewController>();
  JobsApi::deliverResume(modelData_.jobId, [weak](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    // Failure and refusal are handled apart: a failed request gets a fixed text, a refusal the
    // service's own. What remains is an accepted delivery.
    if (answer.isFailed()) {
      ScreenMessage::showMessage(jobsTexts::kRequestFailed);
      return;
    }
    if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
      return;
    }
    ScreenMessage::showMessage(jobsTexts::kDelivered);
    // Disabling shows the delivered title and also stops a second delivery from this screen.
    self->deliveryButton_->setEnabled(false);
  });
}

// ---- The page ----

bool MyResumeViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request, NavigationType) {
  // Returning true lets the web view follow the link itself.
  if (!endsWith(request.url, jobsTexts::kCompanyLinkEnd)) return true;
  // The employer's page is pushed and false keeps the web view on the job. Without a navigation
  // controller the link does nothing.
  if (auto navigation = navigationController())
    navigation->pushViewController(CompanyDetailViewController::withAddress(request.url), true);
  return false;
}

void MyResumeViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
