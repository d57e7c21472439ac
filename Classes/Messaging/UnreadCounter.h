#pragma once
// The data side of the IM events that concern the whole application, apart from any
// screen. While started it listens to the IM client of the signed-in doctor and
//  - counts the unread messages into the application icon's badge (99 at most) and tells
//    its observers the count;
//  - on a new message plays the sound and the vibration (each by the doctor's own switch,
//    at most once in three seconds) while the application is active, and else posts a
//    local notice as the push options and the no-disturb period allow; an ignored group
//    stays silent;
//  - on a friend request plays likewise, posts a notice while in the background, and tells
//    the observers that the friends changed, as it does on an accepted or lost friend (a
//    lost friend's conversation goes first);
//  - passes on the server's command to log in again and the log-in of the same account on
//    another device.
// The tab shell owns one and observes it, as does the message tab.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "services/im/ClientDelegate.h"

class UnreadCounter : public services::im::ClientDelegate, public std::enable_shared_from_this<UnreadCounter> {
 public:
  // Every method is optional; all are called on the main run loop.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void unreadCountChanged(int /*count*/) {}
    // A conversation went away.
    virtual void conversationsChanged() {}
    // A friend request arrived, or a friend was won or lost.
    virtual void friendsChanged() {}
    // The server's command message "login".
    virtual void loginCommandReceived() {}
    virtual void loggedInElsewhere() {}
  };

  static std::shared_ptr<UnreadCounter> create();

  // Observers are held weakly.
  void addObserver(std::weak_ptr<Observer> observer);
  // Listens to the shared IM client (once, however often it is started); stop ends it.
  void start();
  void stop();
  // Counts again: the icon's badge and the observers.
  void refresh();

  void didUnreadMessagesCountChanged() override;
  void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& offlineMessages) override;
  void didReceiveMessage(const MessagePtr& message) override;
  void didReceiveCmdMessage(const MessagePtr& cmdMessage) override;
  void didReceiveBuddyRequest(const std::string& username, const std::string& message) override;
  void didRemovedByBuddy(const std::string& username) override;
  void didAcceptedByBuddy(const std::string& username) override;
  void didAcceptBuddySucceed(const std::string& username) override;
  void didLoginFromOtherDevice() override;
  void didFindMessageStore(db::Opening found) override;

 private:
  UnreadCounter() = default;

  // False for a group whose notices the doctor ignores.
  static bool needShowNotification(const std::string& fromChatter);
  void playSoundAndVibration();
  static void showNotificationWithMessage(const MessagePtr& message);
  template <typename Call>
  void tell(Call call);

  std::vector<std::weak_ptr<Observer>> observers_;
  std::optional<base::Date> lastPlaySoundDate_;
};
