#include "Messaging/UnreadCounter.h"

#include <algorithm>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Messaging/ImName.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/Calendar.h"
#include "base/LocalizedStrings.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "services/im/Client.h"
#include "services/im/Message.h"
#include "ui/Application.h"

namespace {

namespace noticeTexts = MessagingTexts::Notice;

// Less time than this since the last sound or vibration, and a new message stays silent.
constexpr double kSoundInterval = 3;

// The icon shows at most this many.
constexpr int kMaxIconBadge = 99;
constexpr int kManyUnreadFrom = 100;

// Local notices are quiet from 23:00 to 07:59 under the no-disturb period.
constexpr int kFirstNoticeHour = 8;
constexpr int kLastNoticeHour = 22;

constexpr const char* kFriendRequestTextKey = "friend.somebodyAddWithName";
constexpr const char* kReceiveMessageKey = "receiveMessage";

// The strings table writes its one text placeholder as "%@".
std::string fillPlaceholder(std::string format, const std::string& text) {
  auto at = format.find("%@");
  if (at != std::string::npos) format.replace(at, 2, text);
  return format;
}

// The text of a message's first body as a notice shows it; other kinds give no text.
std::string noticeText(const services::im::Message& message) {
  const auto bodies = message.bodies();
  if (bodies.empty()) return {};
  using services::im::BodyType;
  switch (bodies.front().type) {
    case BodyType::Text:
      return bodies.front().text;
    case BodyType::Image:
      return base::localizedString("message.image");
    case BodyType::Video:
      return base::localizedString("message.vidio");
    case BodyType::Location:
      return base::localizedString("message.location");
    case BodyType::Voice:
      return base::localizedString("message.voice");
    default:
      return {};
  }
}

// A notice due now in the default time zone; a message's notice sounds, a friend request's does not.
void scheduleNoticeNow(const std::string& text, bool withSound) {
  ui::LocalNotification notice;
  notice.fireDate = base::Date::now().timeIntervalSince1970();
  notice.alertBody = text;
  notice.alertAction = noticeTexts::kAction;
  if (withSound) notice.soundName = ui::LocalNotification::kDefaultSoundName;
  ui::Application::shared().scheduleLocalNotification(std::move(notice));
}

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

bool isActive() { return ui::Application::shared().applicationState() == ui::ApplicationState::Active; }

}  // namespace

std::shared_ptr<UnreadCounter> UnreadCounter::create() { return std::shared_ptr<UnreadCounter>(new UnreadCounter()); }

void UnreadCounter::addObserver(std::weak_ptr<Observer> observer) { observers_.push_back(std::move(observer)); }

template <typename Call>
void UnreadCounter::tell(Call call) {
  // An observer may add another, or go, while it is told.
  const auto observers = observers_;
  for (const auto& weak : observers)
    if (auto observer = weak.lock()) call(*observer);
  std::erase_if(observers_, [](const std::weak_ptr<Observer>& weak) { return weak.expired(); });
}

void UnreadCounter::start() {
  stop();
  imClient()->addDelegate(std::weak_ptr<services::im::ClientDelegate>(shared_from_this()));
}

void UnreadCounter::stop() { imClient()->removeDelegate(this); }

void UnreadCounter::refresh() {
  const auto count = static_cast<int>(std::min<std::size_t>(imClient()->totalUnreadMessagesCount(), 1u << 30));
  tell([count](Observer& observer) { observer.unreadCountChanged(count); });
  ui::Application::shared().setApplicationIconBadgeNumber(count < kManyUnreadFrom ? count : kMaxIconBadge);
}

bool UnreadCounter::needShowNotification(const std::string& fromChatter) {
  const auto ignored = imClient()->ignoredGroupIds();
  return std::find(ignored.begin(), ignored.end(), fromChatter) == ignored.end();
}

void UnreadCounter::playSoundAndVibration() {
  const auto now = base::Date::now();
  if (lastPlaySoundDate_ && now.timeIntervalSince(*lastPlaySoundDate_) < kSoundInterval) {
    base::logDebug() << "new message: too soon after the last sound, nothing played";
    return;
  }
  lastPlaySoundDate_ = now;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  auto& defaults = base::UserDefaults::standard();
  auto device = EMCDDeviceManager::sharedInstance();
  if (defaults.boolForKey(std::string(MessagingKeys::kSoundKey) + pid)) device->playNewMessageSound();
  if (defaults.boolForKey(std::string(MessagingKeys::kVibrationKey) + pid)) device->playVibration();
}

void UnreadCounter::showNotificationWithMessage(const MessagePtr& message) {
  auto client = imClient();
  if (client->pushOptions().displayStyle != services::im::PushDisplayStyle::MessageContent) {
    scheduleNoticeNow(base::localizedString(kReceiveMessageKey), true);
    return;
  }
  const std::string peer = message->conversationChatter();
  const std::string realName = MessageExtension::text(message->ext(), MessageExtension::kFromRealName);
  std::string sender = !realName.empty() ? realName : ImName::displayName(ImName::serverId(peer));
  if (message->isGroup()) {
    for (const auto& group : client->groupList()) {
      if (group.groupId != peer) continue;
      sender = message->groupSenderName() + "(" + group.subject + ")";
      break;
    }
  }
  scheduleNoticeNow(sender + ":" + noticeText(*message), true);
}

void UnreadCounter::didUnreadMessagesCountChanged() { refresh(); }

void UnreadCounter::didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>&) { refresh(); }

void UnreadCounter::didReceiveMessage(const MessagePtr& message) {
  if (!message) return;
  if (message->isGroup() && !needShowNotification(message->conversationChatter())) return;
  if (isActive()) {
    playSoundAndVibration();
    return;
  }
  switch (imClient()->pushOptions().noDisturbStatus) {
    case services::im::NoDisturbStatus::Period: {
      const auto hour = base::Calendar().components(base::Date::now()).hour.value_or(-1);
      if (hour >= kFirstNoticeHour && hour <= kLastNoticeHour) showNotificationWithMessage(message);
      break;
    }
    case services::im::NoDisturbStatus::Off:
      showNotificationWithMessage(message);
      break;
    default:
      break;
  }
}

void UnreadCounter::didReceiveCmdMessage(const MessagePtr& cmdMessage) {
  if (!cmdMessage) return;
  // Commands steer the whole application: only the service's own account gives them, never a
  // patient or a colleague.
  const std::string sender = base::Settings::shared().string(MessagingKeys::kCommandSenderSetting);
  if (sender.empty() || cmdMessage->from() != sender) {
    base::logWarning() << "command message from " << cmdMessage->from() << " ignored";
    return;
  }
  const base::Value ext = cmdMessage->ext();
  base::logInfo() << "command message: " << ext.dump();
  if (MessageExtension::text(ext, MessageExtension::kCommand) == MessageExtension::kLoginCommand)
    tell([](Observer& observer) { observer.loginCommandReceived(); });
}

void UnreadCounter::didReceiveBuddyRequest(const std::string& username, const std::string&) {
  playSoundAndVibration();
  if (!isActive()) scheduleNoticeNow(fillPlaceholder(base::localizedString(kFriendRequestTextKey), username), false);
  tell([](Observer& observer) { observer.friendsChanged(); });
}

void UnreadCounter::didRemovedByBuddy(const std::string& username) {
  imClient()->removeConversationByChatter(username, true, true);
  tell([](Observer& observer) { observer.conversationsChanged(); });
  tell([](Observer& observer) { observer.friendsChanged(); });
}

void UnreadCounter::didAcceptedByBuddy(const std::string&) {
  tell([](Observer& observer) { observer.friendsChanged(); });
}

void UnreadCounter::didAcceptBuddySucceed(const std::string&) {
  tell([](Observer& observer) { observer.friendsChanged(); });
}

// The conversations are gone from the lists, for good or for now, or what arrives cannot be saved
// now: the doctor is told why, once.
void UnreadCounter::didFindMessageStore(db::Opening found) {
  switch (found) {
    case db::Opening::Opened:
      return;
    case db::Opening::StartedAnew:
      ScreenMessage::showMessage(noticeTexts::kStoreStartedAnewText);
      return;
    case db::Opening::DamagedKept:
      ScreenMessage::showMessage(noticeTexts::kStoreDamagedKeptText);
      return;
    case db::Opening::Full:
      ScreenMessage::showMessage(noticeTexts::kStoreFullText);
      return;
    case db::Opening::Lasting:
      ScreenMessage::showMessage(noticeTexts::kStoreLastingText);
      return;
    case db::Opening::NotNow:
      ScreenMessage::showMessage(noticeTexts::kStoreNotNowText);
      return;
  }
}

void UnreadCounter::didLoginFromOtherDevice() {
  tell([](Observer& observer) { observer.loggedInElsewhere(); });
}
