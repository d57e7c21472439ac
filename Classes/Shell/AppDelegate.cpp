/*
 * Runs the application's launch and holds the functions that put a new root screen into its
 * window. The launch registers the IM service first, then sets up sharing, feedback and analytics,
 * makes the window and the local stores, and only then picks the first screen; problems found with
 * the settings or the session are told once that screen is in place. Life-cycle, push and URL
 * events are passed on to the services that handle them. The static show functions find the window
 * through shared(), which is why the launch creates it before choosing a screen.
 */
#include "Shell/AppDelegate.h"

#include <cerrno>
#include <vector>

#include "Account/AccountKeys.h"
#include "Account/AccountScreens.h"
#include "Account/AccountSession.h"
#include "Account/DoctorIdenTool.h"
#include "Contacts/ContactsScreens.h"
#include "Literature/LiteratureScreens.h"
#include "Mine/MineScreens.h"
#include "Shell/ChooseControllerTool.h"
#include "Shell/GuideViewController.h"
#include "Shell/ShellApi.h"
#include "Shell/ShellTexts.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ZVNavigationController.h"
#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/LocalizedStrings.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "base/Storage.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "net/ImageLoader.h"
#include "services/Analytics.h"
#include "services/Feedback.h"
#include "services/Push.h"
#include "services/Share.h"
#include "services/im/Client.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// Settings keys of the hosted services.
constexpr const char* kShareAppKey = "ShareAppKey";
constexpr const char* kAnalyticsAppKey = "AnalyticsAppKey";
constexpr const char* kWeChatAppID = "WeChatAppID";
constexpr const char* kWeChatAppSecret = "WeChatAppSecret";
constexpr const char* kQQAppID = "QQAppID";
constexpr const char* kQQAppKey = "QQAppKey";
// Where Sina Weibo sends the user back after signing on through the share service.
constexpr const char* kSinaRedirectURL = "https://api.weibo.com/oauth2/default.html";
// Shown by the share service's toast after a share; its meaning is the service's.
constexpr int kShareToastPosition = 1000003;
// Analytics report policy: send at each launch.
constexpr int kAnalyticsReportPolicy = 0;

constexpr int kNoticeTypes = services::Push::Badge | services::Push::Sound | services::Push::Alert;

constexpr const char* kFriendRequestTextKey = "friend.somebodyAddWithName";

constexpr const char* kNewVersionTitle = "发现新版本";
constexpr const char* kLaterButton = "以后再说";
constexpr const char* kUpdateButton = "马上更新";

// The strings table writes its one text placeholder as "%@".
std::string fillPlaceholder(std::string format, const std::string& text) {
  // Replaces the first placeholder only. A format without one comes back unchanged, and the
  // inserted text is not searched again, so a name containing %@ stays as typed.
  auto at = format.find("%@");
  if (at != std::string::npos) format.replace(at, 2, text);
  return format;
}

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) {
  auto& settings = base::Settings::shared();

  auto im = imClient();
  // A refused registration is logged and the launch carries on, so a fault of the IM service does
  // not keep the application from starting.
  if (auto error = im->registerSDK(settings.imAppKey(), settings.imCertName())) {
    base::logError() << "launch: the IM service refused its registration: " << *error;
  }
  // Hands over a weak reference, which needs this object to be owned by a shared_ptr already; the
  // same holds for the observer and delegate registrations below.
  AccountSession::tellPasswordNotKept(weak_from_this());
  // Kept until the end of the launch, because its message is shown after chooseController() has
  // given the window a root.
  const auto sessionEndUnfinished = AccountSession::resumeAtLaunch();
  im->applicationDidFinishLaunching(options);

  // iOS 8 split the registration into two calls, one for the device token and one for what may be
  // shown to the user; earlier systems take both in one call.
  if (ui::Device::current().systemVersionNumber() >= 8) {
    app.registerForRemoteNotifications();
    app.registerUserNotificationSettings(kNoticeTypes);
  } else {
    app.registerForRemoteNotificationTypes(kNoticeTypes);
  }

  const std::string shareKey = settings.string(kShareAppKey);
  auto share = services::Share::shared();
  share->setAppKey(shareKey);
  auto feedback = services::Feedback::shared();
  feedback->setAppkey(shareKey);
  feedback->setVoiceInputEnabled(true);

  auto analytics = services::Analytics::shared();
  analytics->setAppVersion(settings.version());

  // The shares of a page without its own link carry the application's page.
  const std::string defaultLink = settings.appStoreURL();
  share->openSinaSSO(kSinaRedirectURL);
  share->setWeChat(settings.string(kWeChatAppID), settings.string(kWeChatAppSecret), defaultLink);
  share->setQQ(settings.string(kQQAppID), settings.string(kQQAppKey), defaultLink);
  share->hideNotInstalledPlatforms({services::Share::kQQ, services::Share::kQzone, services::Share::kWechatSession,
                                    services::Share::kWechatTimeline});
  share->setToast(false, kShareToastPosition);

  analytics->startWithAppkey(settings.string(kAnalyticsAppKey), kAnalyticsReportPolicy, settings.channel());

  LiteratureScreens::createDownloadRecords();

  // The window has to exist before chooseController() runs: showRoot() takes it from the delegate,
  // and logs an error instead of showing the screen when it finds neither this window nor a key
  // window.
  window_ = ui::Window::create(ui::Screen::main().bounds());

  registerIMNotification();
  // A setting that cannot be written holds for this run only: the doctor hears it once, when
  // the settings stop being saved, in the words of the write's failure.
  base::NotificationCenter::defaultCenter().addObserver(
      weak_from_this(), base::UserDefaults::kDidFailToSaveNotification,
      [](const base::Notification& note) {
        // An error number that is missing from the note or does not fit an int is treated as EIO,
        // so there is still a fault to put into words.
        const int error = base::checkedNumber<int>(base::member(note.userInfo, "error")).value_or(EIO);
        ScreenMessage::showMessage(base::storage::wordsFor(base::storage::writeFaultOf(error),
                                                           ShellTexts::App::kSettingsNotSavedFullText,
                                                           ShellTexts::App::kSettingsNotSavedLastingText,
                                                           ShellTexts::App::kSettingsNotSavedText));
      },
      &base::UserDefaults::standard());

  LiteratureScreens::createArticleStores();

  auto push = services::Push::shared();
  push->registerForRemoteNotificationTypes(kNoticeTypes, {});
  push->setupWithOption(options);

  app.setStatusBarHidden(false);
  app.setStatusBarStyle(ui::StatusBarStyle::LightContent, true);

  window_->makeKeyAndVisible();

  ChooseControllerTool().chooseController();
  // Settings that did not read were set aside, or stay, at their first read: told once.
  if (const auto unreadable = base::UserDefaults::standard().takeUnreadable())
    ScreenMessage::showMessage(unreadable->setAside.empty() ? ShellTexts::App::kSettingsUnreadableText
                                                            : ShellTexts::App::kSettingsSetAsideText);
  // A session's end this start could not finish either: nobody is signed in meanwhile.
  if (sessionEndUnfinished) ScreenMessage::showMessage(*sessionEndUnfinished);

  checkUpdate();
  return true;
}

void AppDelegate::applicationWillResignActive(ui::Application&) { imClient()->applicationWillResignActive(); }

void AppDelegate::applicationDidEnterBackground(ui::Application& app) {
  imClient()->applicationDidEnterBackground();
  // The handler reads identifier_ when it runs, not when it is created, because the task's id is
  // known only once beginBackgroundTask() has returned. On iOS such a handler is called when the
  // background time runs out, and a task left unended there gets the application killed.
  identifier_ = app.beginBackgroundTask([weak = weak_from_this()] {
    if (auto self = weak.lock()) ui::Application::shared().endBackgroundTask(self->identifier_);
  });
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) { imClient()->applicationWillEnterForeground(); }

void AppDelegate::applicationDidBecomeActive(ui::Application& app) {
  imClient()->applicationDidBecomeActive();
  app.setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillTerminate(ui::Application&) {
  imClient()->applicationWillTerminate();
  // What the doctor downloaded and deleted this run is what the next start need not read again.
  LiteratureScreens::keepDownloadStamps();
}

void AppDelegate::applicationDidReceiveMemoryWarning(ui::Application&) {
  auto images = net::ImageLoader::shared();
  // Loads in progress are cancelled before the caches are emptied, so that they do not refill
  // them. The disk folder goes too, which means pictures needed later have to be loaded again.
  images->cancelAll();
  images->clearMemory();
  base::files::remove(images->diskFolder());
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::string& token) {
  auto push = services::Push::shared();
  // The token goes to the push service before its registration id is read, as the id kept in the
  // defaults belongs to that registration. The IM service gets the same token.
  push->registerDeviceToken(token);
  auto& defaults = base::UserDefaults::standard();
  defaults.setObject(base::Value(push->registrationID()), AccountKeys::kPushRegistrationID);
  defaults.synchronize();
  imClient()->applicationDidRegisterForRemoteNotifications(token);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error) {
  imClient()->applicationDidFailToRegisterForRemoteNotifications(error);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const base::Value& payload) {
  services::Push::shared()->handleRemoteNotification(payload);
}

void AppDelegate::didReceiveRemoteNotificationWithCompletion(
    ui::Application& app, const base::Value& payload, std::function<void(ui::BackgroundFetchResult)> completion) {
  // Only a notice the user touched (which leaves the application inactive) opens a screen.
  if (app.applicationState() == ui::ApplicationState::Inactive) {
    // A payload with t = 3 posts {"t": "3"}, the number turned into text; 0, 5 or anything else
    // outside 1 to 4 posts nothing. The push service receives the payload either way.
    const int t = base::intValue(base::member(payload, "t"));
    if (t >= 1 && t <= 4) {
      base::NotificationCenter::defaultCenter().post(kNotificationGotoVc, nullptr,
                                                     base::Value{{"t", std::to_string(t)}});
    }
  }
  services::Push::shared()->handleRemoteNotification(payload);
  // The system waits for this call after a background delivery, so it is made whether or not a
  // screen was asked for, with NewData as the fixed answer.
  if (completion) completion(ui::BackgroundFetchResult::NewData);
}

bool AppDelegate::openURL(ui::Application& app, const std::string& url, const std::string&) {
  return handleOpenURL(app, url);
}

bool AppDelegate::handleOpenURL(ui::Application&, const std::string& url) {
  return services::Share::shared()->handleOpenURL(url);
}

void AppDelegate::registerIMNotification() {
  // Removing first keeps this object registered once however often the method is called; otherwise
  // a second call could deliver a friend request twice.
  unRegisterIMNotification();
  imClient()->addDelegate(weak_from_this());
}

void AppDelegate::unRegisterIMNotification() { imClient()->removeDelegate(this); }

void AppDelegate::didReceiveBuddyRequest(const std::string& username, const std::string& message) {
  // A request without a sender is dropped, as the name serves as both title and username of the
  // entry. An empty message is replaced by the localized text with the name filled in.
  if (username.empty()) return;
  const std::string text =
      message.empty() ? fillPlaceholder(base::localizedString(kFriendRequestTextKey), username) : message;
  base::Value apply = {{"title", username}, {"username", username}, {"applyMessage", text}, {"applyStyle", 0}};
  ContactsScreens::addFriendRequest(apply);
}

void AppDelegate::checkUpdate() {
  ShellApi::checkVersion([weak = weak_from_this()](const ApiAnswer<ShellApi::Version>& answer) {
    auto self = weak.lock();
    if (!self || !answer.isAccepted()) return;
    const ShellApi::Version& version = answer.value();
    // The versions are compared for equality, not order, so a version string that differs from the
    // running one is offered whether it is higher or lower.
    if (!version.currentVersion || *version.currentVersion == base::Settings::shared().version()) return;
    auto alert = ui::AlertView::create(kNewVersionTitle + *version.currentVersion, version.versionInfo, self,
                                       version.isforceUpdate ? "" : kLaterButton, {kUpdateButton});
    alert->show();
  });
}

void AppDelegate::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Matched by title rather than index, because the later button is offered only for updates that
  // are not forced and the numbering may shift with it.
  if (alert.buttonTitleAtIndex(buttonIndex) != kUpdateButton) return;
  ui::Application::shared().openURL(base::Settings::shared().appStoreURL());
}

namespace {

std::shared_ptr<ui::Window> mainWindow() {
  if (auto delegate = AppDelegate::shared())
    if (auto window = delegate->window()) return window;
  return ui::Application::shared().keyWindow();
}

void showRoot(std::shared_ptr<ui::ViewController> root) {
  auto window = mainWindow();
  // Without a window the new screen is released unseen, and the log line is the sole trace of the
  // call.
  if (!window) {
    base::logError() << "main screen: the application has no window to show it in";
    return;
  }
  window->setRootViewController(std::move(root));
}

}  // namespace

void AppDelegate::showGuide() { showRoot(std::make_shared<GuideViewController>()); }

void AppDelegate::showTabShell() { showRoot(std::make_shared<ZVTabBarController>()); }

void AppDelegate::showLogin() {
  ui::Application::shared().setStatusBarHidden(false);
  showRoot(ZVNavigationController::create(AccountScreens::login()));
}

void AppDelegate::showShellOrLogin() {
  if (DoctorIdenTool::backIden() == DoctorIdenTool::kVisitor) return showLogin();
  if (auto window = mainWindow()) window->setBackgroundColor(ui::Color::whiteColor());
  showTabShell();
}

void AppDelegate::showRegisteredProfile() {
  showRoot(ZVNavigationController::create(MineScreens::registerProfile()));
}
