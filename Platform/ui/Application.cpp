/*
 * Moves one process-wide application object through its life-cycle states and records what the
 * program asks of the system. Each state change updates state_ first, then tells the delegate,
 * then posts the notification, so whoever is told already reads the new state. Windows and
 * interaction tokens are held weakly and expired ones are skipped or pruned. Requests such as
 * opened URLs, notices and registrations are kept in lists, and reset() returns these fields to
 * their starting values.
 */
#include "ui/Application.h"

#include <algorithm>

#include "base/Activity.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Storage.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImagePipeline.h"
#include "ui/Keyboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {
const std::set<std::string>& defaultSchemes() {
  static const std::set<std::string> schemes{"http", "https", "tel", "sms", "mailto"};
  return schemes;
}

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
  // char above 127 can become.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Depth first: the controller, its children, then what it presents. A null controller, such as a
// window without a root, ends the walk.
void warnControllers(const std::shared_ptr<ViewController>& controller) {
  if (!controller) return;
  controller->didReceiveMemoryWarning();
  for (auto& child : controller->childViewControllers()) warnControllers(child);
  // Presented controllers are followed just from a controller without a parent, and just when they
  // name it as their presenter, so one is not warned again through each child.
  if (!controller->parentViewController()) {
    auto presented = controller->presentedViewController();
    if (presented && presented->presentingViewController() == controller) warnControllers(presented);
  }
}

std::size_t countAlive(std::vector<std::weak_ptr<void>>& tokens) {
  // Pruning here keeps the list from growing with tokens long released; it is also why
  // ignoreTokens_ is mutable, as a const query calls this.
  std::erase_if(tokens, [](const std::weak_ptr<void>& t) { return t.expired(); });
  return tokens.size();
}
}  // namespace

Application& Application::shared() {
  static Application* app = new Application();  // never destroyed: windows may outlive static teardown
  return *app;
}

Application::Application() : schemes_(defaultSchemes()) {}

void Application::post(const char* name) { base::NotificationCenter::defaultCenter().post(name); }

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const base::Value& options) {
  // A store that outgrows the process's file-size limit is told as a full storage, not the end.
  base::storage::refuseWritesPastTheFileSizeLimit();
  delegate_ = std::move(delegate);
  // becomeActive() acts from Inactive alone, and the state starts as Active, so without this line
  // the launch would never announce becoming active.
  state_ = ApplicationState::Inactive;
  // The answer is passed back to the caller but does not stop the launch; with no delegate it
  // counts as true.
  bool launched = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
  post(kDidFinishLaunchingNotification);
  becomeActive();
  return launched;
}

void Application::resignActive() {
  if (state_ != ApplicationState::Active) return;
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillResignActive(*this);
  post(kWillResignActiveNotification);
}

void Application::becomeActive() {
  if (state_ != ApplicationState::Inactive) return;
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  post(kDidBecomeActiveNotification);
}

void Application::enterBackground() {
  if (state_ == ApplicationState::Background) return;
  // Does nothing when already inactive, so the delegate hears will-resign once on the way down.
  resignActive();
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
  post(kDidEnterBackgroundNotification);
  if (backgroundExpiry_) backgroundExpiry_->invalidate();
  // One shot after 180 seconds. The callback checks the state again, so handlers do not run if the
  // application has left the background by then.
  backgroundExpiry_ = base::RunLoop::main().scheduleTimer(base::seconds(kBackgroundTimeLimit), false, [] {
    auto& app = Application::shared();
    if (app.state_ == ApplicationState::Background) app.expireBackgroundTasks();
  });
}

void Application::enterForeground() {
  if (state_ != ApplicationState::Background) return;
  if (backgroundExpiry_) backgroundExpiry_->invalidate();
  backgroundExpiry_.reset();
  // Inactive is a required step: becomeActive() below would return at once from Background.
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  post(kWillEnterForegroundNotification);
  becomeActive();
}

void Application::terminate() {
  if (delegate_) delegate_->applicationWillTerminate(*this);
  post(kWillTerminateNotification);
}

void Application::receiveMemoryWarning() {
  // Cached images are dropped before anyone is told, then the delegate, the controllers and
  // finally the observers hear of the warning.
  ImagePipeline::shared()->removeAll();
  if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
  for (auto& window : windows()) warnControllers(window->rootViewController());
  post(kDidReceiveMemoryWarningNotification);
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
  std::erase_if(windows_, [](const std::weak_ptr<Window>& w) { return w.expired(); });
  windows_.push_back(window);
}

// Returns owning pointers, so a window stays alive while a caller loops over the result, even if a
// handler lets go of it.
std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> result;
  for (const auto& weak : windows_)
    if (auto window = weak.lock()) result.push_back(window);
  return result;
}

// Grouped by window, in the order the windows were made, and within each in the window's own
// order.
std::vector<std::shared_ptr<AlertView>> Application::standingAlerts() const {
  std::vector<std::shared_ptr<AlertView>> result;
  for (auto& window : windows())
    for (auto& alert : window->alerts()) result.push_back(alert);
  return result;
}

std::vector<std::shared_ptr<ActionSheet>> Application::standingSheets() const {
  std::vector<std::shared_ptr<ActionSheet>> result;
  for (auto& window : windows())
    for (auto& sheet : window->sheets()) result.push_back(sheet);
  return result;
}

bool Application::canOpenURL(const std::string& url) const {
  std::string scheme = schemeOf(url);
  return !scheme.empty() && schemes_.count(scheme) > 0;
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) {
    // Logs the scheme alone, leaving the rest of the address out of the log.
    base::logInfo() << "ui: no installed application opens " << schemeOf(url) << " addresses";
    return false;
  }
  openedURLs_.push_back(url);
  return true;
}

bool Application::receiveURL(const std::string& url, const std::string& sourceApplication) {
  return delegate_ && delegate_->openURL(*this, url, sourceApplication);
}

void Application::scheduleLocalNotification(LocalNotification notification) {
  localNotifications_.push_back(std::move(notification));
}

void Application::presentLocalNotificationNow(LocalNotification notification) {
  // A notice presented at once carries no fire date, which tells it apart in the shared list from
  // one scheduled for a time.
  notification.fireDate.reset();
  localNotifications_.push_back(std::move(notification));
}

void Application::registerForRemoteNotifications() {
  registrationCalls_.emplace_back("registerForRemoteNotifications");
  registered_ = true;
}

void Application::registerUserNotificationSettings(int types) {
  registrationCalls_.push_back("registerUserNotificationSettings:" + std::to_string(types));
  // Keeps the kinds both asked for and granted: asking 7 with an answer of 5 stores 5, and the
  // default answer ~0 stores 7. Unlike the two other registration calls, this one leaves
  // registered_ alone.
  userNotificationTypes_ = types & grantedTypes_;
}

void Application::registerForRemoteNotificationTypes(int types) {
  registrationCalls_.push_back("registerForRemoteNotificationTypes:" + std::to_string(types));
  remoteNotificationTypes_ = types & grantedTypes_;
  registered_ = true;
}

void Application::deliverDeviceToken(const std::string& token) {
  if (delegate_) delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::failRemoteRegistration(const std::string& error) {
  if (delegate_) delegate_->didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::receiveRemoteNotification(const base::Value& payload) {
  if (!delegate_) return;
  // The completion goes through shared() and captures nothing, so the delegate may call it later;
  // until then lastFetchResult_ keeps its earlier value.
  delegate_->didReceiveRemoteNotificationWithCompletion(
      *this, payload, [](BackgroundFetchResult result) { Application::shared().lastFetchResult_ = result; });
}

void Application::openFromRemoteNotification(const base::Value& payload) {
  // Repeats the steps of enterForeground() but stops at Inactive, because the delegate must get
  // the notice before becomeActive(). From Active the application resigns first; from Inactive
  // nothing changes.
  if (state_ == ApplicationState::Background) {
    if (backgroundExpiry_) backgroundExpiry_->invalidate();
    backgroundExpiry_.reset();
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    post(kWillEnterForegroundNotification);
  } else {
    resignActive();
  }
  receiveRemoteNotification(payload);
  becomeActive();
}

Application::BackgroundTaskId Application::beginBackgroundTask(std::function<void()> expirationHandler) {
  // Ids count up from 1, leaving 0 free for kInvalidBackgroundTask.
  BackgroundTaskId id = nextTaskId_++;
  backgroundTasks_.push_back({id, std::move(expirationHandler)});
  return id;
}

void Application::endBackgroundTask(BackgroundTaskId id) {
  std::erase_if(backgroundTasks_, [id](const BackgroundTask& t) { return t.id == id; });
}

void Application::expireBackgroundTasks() {
  // Works on a copy because a handler is expected to call endBackgroundTask(), which erases from
  // backgroundTasks_ and would upset a loop over it. Tasks stay listed until they are ended.
  auto tasks = backgroundTasks_;
  for (auto& task : tasks)
    if (task.expirationHandler) task.expirationHandler();
}

void Application::setStatusBarHidden(bool hidden, bool) {
  if (statusBarHidden_ == hidden) return;
  statusBarHidden_ = hidden;
  // Windows are laid out again just when the bar really appears or disappears; the early return
  // spares them a repeated call.
  for (auto& window : windows()) window->setNeedsLayout();
}

void Application::setStatusBarStyle(StatusBarStyle style, bool) { statusBarStyle_ = style; }

std::shared_ptr<void> Application::beginIgnoringInteractionEvents() {
  // The value is irrelevant; what counts is the token's lifetime. The list holds it weakly, so
  // dropping it ends the block, and with overlapping tokens touches are refused until the last one
  // goes.
  auto token = std::make_shared<int>(0);
  ignoreTokens_.push_back(token);
  return token;
}

bool Application::isIgnoringInteractionEvents() const {
  return countAlive(ignoreTokens_) > 0;
}

std::shared_ptr<void> Application::beginActivity() { return base::activity::begin(); }

bool Application::isBusy() const { return base::activity::any() || isIgnoringInteractionEvents(); }

void Application::reset() {
  delegate_.reset();
  state_ = ApplicationState::Active;
  // Forgets the windows without destroying them, since their owners hold them elsewhere.
  windows_.clear();
  keyWindow_.reset();
  badgeNumber_ = 0;
  schemes_ = defaultSchemes();
  openedURLs_.clear();
  localNotifications_.clear();
  registrationCalls_.clear();
  registered_ = false;
  userNotificationTypes_ = 0;
  remoteNotificationTypes_ = 0;
  grantedTypes_ = ~0;
  lastFetchResult_.reset();
  backgroundTasks_.clear();
  nextTaskId_ = 1;
  // Invalidated before it is released, so a time limit from the earlier run cannot expire tasks
  // begun after the reset.
  if (backgroundExpiry_) backgroundExpiry_->invalidate();
  backgroundExpiry_.reset();
  statusBarHidden_ = false;
  statusBarStyle_ = StatusBarStyle::Default;
  briefMessages_.clear();
  ignoreTokens_.clear();
  // Activity tokens and the keyboard keep their state outside this object, so they are reset
  // separately.
  base::activity::reset();
  Keyboard::reset();
}

}  // namespace ui
